#include "app/Autoplay.h"
#include "app/GameLauncher.h"
#include "app/GameProcessTestSupport.h"
#include "board/FiguresContainer.h"
#include "board/SettingConfig.h"
#include "modes/classic/EndlessModePanel.h"
#include "modes/classic/EndlessModePanelHeader.h"
#include "persistence/SaveData.h"
#include "persistence/UserData.h"
#include "publisher/StandInTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace bw {
namespace {

using testing::GameProcess;

constexpr std::uint64_t SEED = 1;
// A game of the greedy bot takes some thousands of frames; this bounds a run that went wrong.
constexpr int GAME_FRAME_LIMIT = 200000;
constexpr int TURNS_BEFORE_INTERRUPTION = 6;
// Classic games after which the main menu opens for good.
constexpr int CLASSIC_GAMES_BEFORE_MENU = 3;

// What the player sees of a game: the kind on each cell, the shape and colour of each tray figure, the score.
struct VisibleGame
{
    std::vector<int> Field;
    std::vector<int> TrayShapes;
    std::vector<int> TrayColors;
    int Score = 0;

    bool operator==(const VisibleGame&) const = default;
};

void PrintTo(const VisibleGame& game, std::ostream* out)
{
    *out << "score " << game.Score << ", tray";
    for (std::size_t i = 0; i < game.TrayShapes.size(); ++i)
        *out << " " << game.TrayShapes[i] << "/" << game.TrayColors[i];
    *out << ", field";
    for (int kind : game.Field)
        *out << " " << kind;
}

VisibleGame Shown(EndlessModePanel& panel)
{
    VisibleGame game{GameProcess::FieldKinds(panel.FieldMatrix()), {}, {}, panel.Header().TargetScoreValue()};
    for (int i = 0; i < FiguresContainer::TRAY_SIZE; ++i)
    {
        const Figure* figure = panel.FiguresContainer().GetFigure(i);
        game.TrayShapes.push_back(figure != nullptr ? figure->Config().ID : -1);
        game.TrayColors.push_back(figure != nullptr ? static_cast<int>(figure->FigureColor().rectType) : -1);
    }
    return game;
}

VisibleGame Stored(const SaveData& record)
{
    VisibleGame game{record.Field, {}, {}, record.Score};
    for (const FigureSave& entry : record.FiguresInContainer)
    {
        game.TrayShapes.push_back(entry.id);
        game.TrayColors.push_back(entry.id != -1 ? entry.color : -1);
    }
    return game;
}

TEST(AutoplayEndToEndTest, PlaysTheTutorialAndAGameThenResumesAnInterruptedGameFromItsRecords)
{
    const bw::testing::TemporaryFolder folder;
    auto process = std::make_unique<GameProcess>(folder.Path());
    const Autoplay& firstGame = Autoplay::Attach(process->App().GetEngine(), {.Games = 1, .Seed = SEED});
    ASSERT_TRUE(process->App().StepUntil([&] { return firstGame.IsFinished(); }, GAME_FRAME_LIMIT));
    ASSERT_EQ(firstGame.Games().size(), 1u) << "the bot finished its game rather than giving up";
    EXPECT_GT(firstGame.Games().front().Score, 0);
    EXPECT_GE(firstGame.Games().front().Turns, 4) << "the tutorial's drops count as turns of the first game";
    EXPECT_TRUE(GameLauncher::UserData().IsFirstTutorialPassed());
    EXPECT_EQ(GameLauncher::UserData().EndlessModeGamesCounter, 1);

    // The next game, a few turns in. The bot stops, lets go of a figure it may hold, and once every point is
    // credited the process ends.
    Engine& engine = process->App().GetEngine();
    Autoplay& secondGame = Autoplay::Attach(engine, {});
    ASSERT_TRUE(process->App().StepUntil(
        [&] { return GameLauncher::EndlessModeSaveData().CurrentTurn >= TURNS_BEFORE_INTERRUPTION; }, GAME_FRAME_LIMIT));
    secondGame.GetNode().SetActive(false);
    engine.Pointer().Release(engine.Pointer().PointerPosition());
    ASSERT_TRUE(process->App().StepUntil([&] {
        EndlessModePanel* panel = process->Panel();
        return panel != nullptr && GameProcess::IsTrayAtRest(*panel) && panel->PendingScoreEffectsCount() == 0;
    }, 600));
    ASSERT_EQ(GameLauncher::UserData().EndlessModeGamesCounter, 1) << "the second game is still on";
    const std::string storedText = process->StoredGame();
    EXPECT_EQ(GameLauncher::EndlessModeSaveData().ToJson(), storedText) << "every step of the game is stored at once";
    const VisibleGame interrupted = Shown(*process->Panel());
    process.reset();

    const SaveData stored = SaveData::FromJson(GameLauncher::ENDLESS_MODE_SAVE_KEY, storedText);
    ASSERT_FALSE(stored.IsClear());
    EXPECT_EQ(Stored(stored), interrupted) << "the records hold what the player saw";

    process = std::make_unique<GameProcess>(folder.Path());
    ASSERT_TRUE(process->StepUntilTrayReady());
    EXPECT_EQ(Shown(*process->Panel()), interrupted) << "field, tray and score resume from the records";
    EXPECT_EQ(GameLauncher::EndlessModeSaveData().CurrentTurn, stored.CurrentTurn);
    EXPECT_EQ(GameLauncher::UserData().EndlessModeGamesCounter, 1);

    const Autoplay& resumedGame = Autoplay::Attach(process->App().GetEngine(), {.Games = 1, .Seed = SEED});
    ASSERT_TRUE(process->App().StepUntil([&] { return resumedGame.IsFinished(); }, GAME_FRAME_LIMIT));
    ASSERT_EQ(resumedGame.Games().size(), 1u);
    EXPECT_GT(resumedGame.Games().front().Turns, stored.CurrentTurn) << "the resumed game went on from its turn";
    EXPECT_EQ(GameLauncher::UserData().EndlessModeGamesCounter, 2);
}

// A new player: the tutorial, three classic games, the menu that unlocks after them, the quest map and the first
// level of the first quest, played to a win. The level's result moves the quest on and its tile is revealed on
// the next visit of the map.
TEST(AutoplayEndToEndTest, ANewPlayerReachesTheMenuAndWinsTheFirstQuestLevel)
{
    const bw::testing::TemporaryFolder folder;
    GameProcess process(folder.Path());
    const Autoplay& bot =
        Autoplay::Attach(process.App().GetEngine(), {.Games = CLASSIC_GAMES_BEFORE_MENU, .QuestLevels = 1, .Seed = SEED});
    ASSERT_TRUE(process.App().StepUntil([&] { return bot.IsFinished(); }, GAME_FRAME_LIMIT * CLASSIC_GAMES_BEFORE_MENU));
    ASSERT_EQ(bot.Games().size(), static_cast<std::size_t>(CLASSIC_GAMES_BEFORE_MENU)) << bot.Report();
    ASSERT_EQ(bot.QuestLevels().size(), 1u) << bot.Report();

    const UserData& user = GameLauncher::UserData();
    const Autoplay::FinishedQuestLevel& level = bot.QuestLevels().front();
    EXPECT_TRUE(user.IsMenuUnlocked);
    EXPECT_EQ(level.QuestID, user.CurrentQuestID) << "the level of the quest the menu started";
    EXPECT_EQ(level.LevelIndex, 0);
    EXPECT_TRUE(level.IsWin) << bot.Report();
    EXPECT_EQ(user.CurrentQuestLevelIndex, 1) << "the won level moved the quest on";
    EXPECT_EQ(user.QuestMaxLevels.at(user.CurrentQuestID), 0);
    EXPECT_EQ(user.QuestProgressMemory.size(), 1u);
    EXPECT_TRUE(GameLauncher::QuestModeSaveData().IsClear()) << "a finished level cannot be resumed";
}

} // namespace
} // namespace bw
