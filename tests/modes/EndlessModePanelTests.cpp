/*
 * Plays the endless mode panel and its effects in simulated frames and checks what reaches the
 * live record, the stored save, the pop-ups and the tracking calls. A game test writes remote
 * values and the record first, then calls Open, which shows the panel, swaps in ScriptedFlow and
 * waits for a filled tray or a game over; Drop then takes the place of the drag. The scripted sets
 * live in the fixture and the flow reaches them by pointer, so a test can also see what is left
 * undealt. Cells score once the figure settles, while line points wait for their pop-up, and many
 * tests turn on that gap between live and stored score. EffectsTest leaves the panel out and steps
 * single effects through their length.
 */
#include "modes/ClassicTestSupport.h"

#include "app/UIManager.h"
#include "board/FieldItem.h"
#include "board/FieldMatrix.h"
#include "board/FieldSlot.h"
#include "board/Figure.h"
#include "board/FiguresContainer.h"
#include "engine/AnimationPlayer.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/PreferenceStore.h"
#include "engine/SecureStore.h"
#include "generation/IGenerationFlow.h"
#include "modes/classic/CameraShake.h"
#include "modes/classic/ClassicTemplates.h"
#include "modes/classic/ComboEffect.h"
#include "modes/classic/EndlessModePanel.h"
#include "modes/classic/EndlessModePanelHeader.h"
#include "modes/classic/EndlessModeResultPanel.h"
#include "modes/classic/PerfectEffect.h"
#include "modes/classic/ScoreDeltaEffect.h"
#include "modes/classic/SecondChancePanel.h"
#include "services/EffectTemplates.h"
#include "services/EffectsManager.h"
#include "services/VisualEffectsConfig.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bw {
namespace {

// Shapes of the shipped catalogue.
constexpr int DOT = 5;
constexpr int SQUARE_2 = 4;
constexpr int SQUARE_3 = 7;
constexpr int LINE_4 = 9;
// Vertical: dropped at (0, 4) it takes rows 4 to 7 of column 0.
constexpr int COLUMN_4 = 10;

// One text per row, top row first: '.' an empty cell, a digit the colour of the item there.
using Board = std::vector<std::string>;

// Every other cell taken: no line is full, and nothing wider or taller than one cell fits.
Board Checkerboard(int rows = 8)
{
    Board board;
    // Cells whose x + y is even are taken, so (0, 0) holds an item and (1, 0) is free for a dot.
    // With fewer than eight rows the caller can append its own last row.
    for (int y = 0; y < rows; ++y)
    {
        std::string row;
        for (int x = 0; x < 8; ++x)
            row += (x + y) % 2 == 0 ? '1' : '.';
        board.push_back(row);
    }
    return board;
}

// Deals the sets the test lines up, one per request (three dots once the script has run out), and counts the
// finished games it is told of.
class ScriptedFlow final : public IGenerationFlow
{
public:
    // Keeps pointers to the fixture's own script and counter, because the panel takes ownership of
    // the flow while the test still has to read them. They must stay alive for as long as the
    // panel may ask for figures.
    ScriptedFlow(const FiguresConfig& catalogue, std::deque<std::vector<int>>& sets,
        std::deque<std::vector<int>>& reviveSets, int& historyItems)
        : m_catalogue(&catalogue), m_sets(&sets), m_reviveSets(&reviveSets), m_historyItems(&historyItems)
    {
    }

    void Get(const FieldMatrix&, GeneratedFigures& listToAdd) override { Deal(*m_sets, listToAdd); }
    void GetForRevive(const FieldMatrix&, GeneratedFigures& listToAdd) override { Deal(*m_reviveSets, listToAdd); }
    void SaveHistoryItem() override { ++*m_historyItems; }

private:
    // Takes one set off the front of the script and appends its figures in order, so the first id
    // lands first in the list. The list is not cleared here.
    void Deal(std::deque<std::vector<int>>& script, GeneratedFigures& listToAdd) const
    {
        std::vector<int> set = {DOT, DOT, DOT};
        if (!script.empty())
        {
            set = script.front();
            script.pop_front();
        }
        for (const int id : set)
            listToAdd.push_back(m_catalogue->GetByID(id));
    }

    const FiguresConfig* m_catalogue;
    std::deque<std::vector<int>>* m_sets;
    std::deque<std::vector<int>>* m_reviveSets;
    int* m_historyItems;
};

// A classic game on the shipped configuration with the whole screen, the effects pool and a flow that deals what
// the test scripts. Figures are dropped by handing them to the panel with their slots set, as a drag does.
class ClassicGameTest : public testing::ClassicScreenTest
{
public:
    // The base constructor has already put fresh records in place, so the tutorial step set here
    // is the one the panel will find. The templates are registered before any test can show the
    // panel.
    ClassicGameTest()
    {
        Engine& engine = m_app.GetEngine();
        EffectTemplates::Register(engine.Templates());
        ClassicTemplates::Register(engine);
        m_app.Root().CreateChild("EffectsManager").AddComponent<EffectsManager>().Initialize();
        GameLauncher::UserData().FirstTutorialStep = -1;
    }

    SaveData& Record() const { return GameLauncher::EndlessModeSaveData(); }
    UserData& User() const { return GameLauncher::UserData(); }

    // A game in progress on the given field with the given tray (0 for an empty position).
    void Resume(const Board& board, const std::vector<int>& tray)
    {
        // Only the record is written, so this must come before Open, where the panel reads it.
        // Scores, turns and combo values can be set after this call, since it leaves them alone.
        SaveData& record = Record();
        record.SizeX = 8;
        record.SizeY = 8;
        // Starting from an all-empty field lets a board be short or {}: rows that are not given
        // stay empty. A cell sits at x + y * 8, so (3, 1) is index 11.
        record.Field.assign(64, NO_RECT_TYPE);
        for (std::size_t y = 0; y < board.size(); ++y)
            for (std::size_t x = 0; x < 8; ++x)
                if (board[y][x] != '.')
                    record.Field[x + y * 8] = board[y][x] - '0';
        record.FiguresInContainer.clear();
        for (std::size_t i = 0; i < tray.size(); ++i)
        {
            // An empty position still gets an entry with the default values, so that the figures
            // after it keep their place in the tray.
            FigureSave figure;
            if (tray[i] != 0)
            {
                figure.id = tray[i];
                // The colour is the tray position, so the figure at position 0 has colour 0. The
                // banner colour check of the two-line clear relies on this.
                figure.color = static_cast<int>(i);
            }
            record.FiguresInContainer.push_back(figure);
        }
    }

    // Shows the panel and lets the start of the game play out.
    void Open()
    {
        // The ASSERT macros return from the function they stand in, which is why this helper and
        // the ones below that use them return void.
        UIManager::I().ShowPanel<EndlessModePanel>(std::make_shared<EndlessModePanelData>());
        ASSERT_TRUE(m_app.StepUntil([this] { return FindPanel() != nullptr; }, 10));
        panel = FindPanel();
        // The scripted flow has to go in before the panel deals its first set, so it is handed
        // over as soon as the panel is found. A new game then takes its first tray from the
        // script, while a resumed tray leaves the script untouched until it has been emptied.
        panel->SetGenerationFlow(std::make_unique<ScriptedFlow>(Config->figuresConfig, sets, reviveSets, historyItems));
        // A resumed game may have no possible move, so a game over ends the wait as well as a
        // filled tray does.
        ASSERT_TRUE(m_app.StepUntil([this] { return !panel->FiguresContainer().IsEmpty() || GameOver(); }, 300));
    }

    EndlessModePanel* FindPanel() { return m_app.GetEngine().Scenes().FindComponent<EndlessModePanel>(); }

    // Hands the tray figure to the panel with its cell (0, 0) over field cell (x, y).
    void Drop(int trayIndex, int x, int y)
    {
        Figure* figure = panel->FiguresContainer().GetFigure(trayIndex);
        ASSERT_NE(figure, nullptr) << "no figure at tray position " << trayIndex;
        // Each item gets the slot at the drop cell plus its own offset: a vertical four at (0, 4)
        // is given (0, 4), (0, 5), (0, 6) and (0, 7). Nothing here checks that those slots are
        // free or on the field, so the caller has to choose cells that are.
        for (FieldItem* item : figure->Items())
            item->Slot = panel->FieldMatrix()(x + item->CoordInFigure.x, y + item->CoordInFigure.y);
        panel->AttachFigureToField(*figure);
    }
    // A drop and the frames its items take to settle, without the pop-ups that follow.
    void DropAndSettle(int trayIndex, int x, int y)
    {
        Drop(trayIndex, x, y);
        // A tenth of a second is 6 frames at 60 a second, long enough for the cell points and the
        // save, yet short enough that a clear's pop-up is still pending.
        StepSeconds(0.1f);
    }
    void WaitForPopups()
    {
        // The limit is ten seconds of simulated time, so a pop-up that never ends fails the test
        // instead of hanging it.
        ASSERT_TRUE(m_app.StepUntil([this] { return panel->PendingScoreEffectsCount() == 0; }, 600));
    }

    template <class T>
    T* Popup() const
    {
        return layers.Popups->GetComponentInChildren<T>();
    }
    bool GameOver() const { return Popup<EndlessModeResultPanel>() != nullptr; }

    Node& ScoreEffectsRoot() const { return *panel->GetNode().Find("Effects/ScoreEffects"); }
    // The banners a score pop-up carries at its picture anchors.
    static std::size_t Pictures(const ScoreDeltaEffect& popup)
    {
        // Counts the children of the anchors and not the anchors themselves, so a pop-up without a
        // banner gives 0 even though its anchor nodes exist.
        std::size_t pictures = 0;
        const Node& node = popup.GetNode();
        for (std::size_t i = 0; i < node.ChildCount(); ++i)
            if (node.Child(i).Name() == "PictureAnchor")
                pictures += node.Child(i).ChildCount();
        return pictures;
    }
    template <class T>
    std::vector<T*> LiveEffects() const
    {
        std::vector<T*> found;
        ScoreEffectsRoot().GetComponentsInChildren<T>(found);
        return found;
    }

    // Null until Open has found the panel, and not reset when a test hides the panel again.
    EndlessModePanel* panel = nullptr;
    // Used up from the front, one set per request. An empty script after a drop therefore shows
    // that the tray was refilled.
    std::deque<std::vector<int>> sets;
    std::deque<std::vector<int>> reviveSets;
    int historyItems = 0;
};

// --- Placement points and the end of a combo ---------------------------------------------------------------------

struct ComboCase
{
    // The drop itself raises the turn by one: 13 here means a drop on turn 14, two turns after the
    // clear on turn 12.
    int TurnBefore;
    int ExpectedCombo;
};

class PlacementTest : public ClassicGameTest, public ::testing::WithParamInterface<ComboCase>
{
};

TEST_P(PlacementTest, ADropThatClearsNothingScoresItsCellsAtOnceAndEndsTheComboOnlyAfterTheTurnDelta)
{
    Resume({}, {LINE_4, DOT, DOT});
    Record().Score = 100;
    Record().CurrentComboNumber = 2;
    Record().LastCollapseTurn = 12;
    Record().CurrentTurn = GetParam().TurnBefore;
    Open();

    DropAndSettle(0, 0, 0);
    EXPECT_EQ(Record().Score, 104) << "one point per cell, credited as soon as the figure has settled";
    EXPECT_EQ(Record().CurrentTurn, GetParam().TurnBefore + 1);
    EXPECT_EQ(Record().CurrentComboNumber, GetParam().ExpectedCombo);
    EXPECT_EQ(panel->PendingScoreEffectsCount(), 0);
    // Three seconds would be enough for a late credit to show up, so an unchanged score means that
    // no delayed points were queued.
    StepSeconds(3.0f);
    EXPECT_EQ(Record().Score, 104) << "nothing more comes later";
    EXPECT_EQ(User().TotalTurnsCounter, 1);
}

// The last clear was on turn 12 and turnDeltaToCombo is 3: a drop on turn 14 keeps the combo, one on 15 ends it.
INSTANTIATE_TEST_SUITE_P(TurnsSinceTheLastClear, PlacementTest, ::testing::Values(ComboCase{13, 2}, ComboCase{14, 0}));

// --- A clear and its pop-up --------------------------------------------------------------------------------------

// Column 0 lacks rows 4 to 7 and row 7 lacks column 0: a vertical four at (0, 4) completes both.
const Board TWO_LINES = {
    "1.......", "1.......", "1.......", "1.......", "........", "........", "........", ".2222222"};

TEST_F(ClassicGameTest, ATwoLineClearCreditsItsCellsAtOnceAndItsComboPointsWhenThePopupEnds)
{
    // Remote values must be in place before Open. This table gives two lines a base of 20, where
    // the tests without it expect 30 for the same clear.
    SetRemote({{"endlessModeScoreConfig", R"({"scoreForLine": [10, 20, 30]})"}});
    Resume(TWO_LINES, {COLUMN_4, DOT, DOT});
    Record().Score = 50;
    // A running combo of 1 becomes 2 with this clear, which gives the "x2" label. The score goes
    // from 50 to 54 for the four cells, then to 94 once the pop-up has carried its 40.
    Record().CurrentComboNumber = 1;
    Open();
    // Type 0 because the dropped figure stands at tray position 0 and Resume uses the position as
    // the colour.
    const Color figureBack = Config->GetCurrentSetting().GetByType(0)->perfectEffectColors.backColor;

    DropAndSettle(0, 0, 4);
    EXPECT_EQ(Record().Score, 54) << "the cells at once, the clear later";
    EXPECT_EQ(Record().ComboCount, 1);
    EXPECT_GE(Record().MaxCollapsedLines, 2);
    EXPECT_EQ(Record().CurrentComboNumber, 2);
    EXPECT_TRUE(panel->FieldMatrix().IsFieldEmpty());

    // The combo label comes before the score pop-up, and the score must still be 54 while it
    // shows. Waiting for the two in this order also checks their sequence.
    ASSERT_TRUE(m_app.StepUntil([this] { return !LiveEffects<ComboEffect>().empty(); }, 120));
    EXPECT_EQ(LiveEffects<ComboEffect>().front()->GetNode().Find("Label")->GetComponent<Text>()->Value, "x2");
    EXPECT_EQ(Record().Score, 54);

    ASSERT_TRUE(m_app.StepUntil([this] { return !LiveEffects<ScoreDeltaEffect>().empty(); }, 120));
    ScoreDeltaEffect& popup = *LiveEffects<ScoreDeltaEffect>().front();
    EXPECT_EQ(popup.ScoreDelta(), 40) << "base 20 for two lines, plus 20 for the running combo of 1";
    ASSERT_EQ(Pictures(popup), 1u) << "a multi-line clear shows its picture";
    std::vector<PerfectEffect*> pictures;
    popup.GetNode().GetComponentsInChildren(pictures);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures.front()->GetNode().Find("Back")->GetComponent<Image>()->Tint, figureBack)
        << "in the figure's colour";

    WaitForPopups();
    EXPECT_EQ(Record().Score, 94);
    // Loads the save again instead of reading the live record, to show that the credited points
    // were written too.
    EXPECT_EQ(SaveData::Load(GameLauncher::ENDLESS_MODE_SAVE_KEY).Score, 94);
    EXPECT_TRUE(LiveEffects<ScoreDeltaEffect>().empty()) << "the pop-up is gone";
}

TEST_F(ClassicGameTest, AnEffectsSpeedThatWouldFreezeThePopupsIsLoggedAndTheirPointsStillCome)
{
    SetRemote({{"effectsSpeed", 0.0}});
    Resume(TWO_LINES, {COLUMN_4, DOT, DOT});
    Open();
    DropAndSettle(0, 0, 4);
    WaitForPopups();
    EXPECT_EQ(Record().Score, 4 + 30);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "effectsSpeed 0"));
}

// --- The clean-field bonus ---------------------------------------------------------------------------------------

struct CleanFieldCase
{
    // The turn before the drop: 8 makes it the ninth turn, which pays no bonus, and 9 makes it the
    // tenth, the first that does.
    int TurnBefore;
    bool Bonus;
};

class CleanFieldTest : public ClassicGameTest, public ::testing::WithParamInterface<CleanFieldCase>
{
};

// Rows 6 and 7 lack their last two cells: a square there empties the field with a two-line clear.
TEST_P(CleanFieldTest, EmptyingTheFieldPaysTheBonusFromTheTenthTurnOnInsteadOfTheMultiLinePicture)
{
    Resume({"........", "........", "........", "........", "........", "........", "333333..", "333333.."},
        {SQUARE_2, DOT, DOT});
    Record().CurrentTurn = GetParam().TurnBefore;
    Open();
    DropAndSettle(0, 6, 6);
    ASSERT_TRUE(panel->FieldMatrix().IsFieldEmpty());

    // Which pop-ups ran, by the points they carried, and whether they showed a picture.
    std::map<int, bool> popups;
    // The pop-ups are gone by the time nothing is pending, so they are looked at in every frame.
    // The points serve as the key, which folds repeated sightings of one pop-up into one entry and
    // keeps the 30 of the clear apart from the 300 of the bonus.
    while (panel->PendingScoreEffectsCount() > 0)
    {
        for (ScoreDeltaEffect* popup : LiveEffects<ScoreDeltaEffect>())
            popups[popup->ScoreDelta()] = Pictures(*popup) > 0;
        m_app.Step();
    }
    const int clear = 30;
    if (GetParam().Bonus)
    {
        EXPECT_EQ(popups, (std::map<int, bool>{{clear, false}, {300, true}}))
            << "the clear shows no multi-line picture; the bonus shows the clean-field banner";
        EXPECT_EQ(Record().Score, 4 + clear + 300);
    }
    else
    {
        EXPECT_EQ(popups, (std::map<int, bool>{{clear, true}}));
        EXPECT_EQ(Record().Score, 4 + clear);
    }
}

INSTANTIATE_TEST_SUITE_P(Turn, CleanFieldTest, ::testing::Values(CleanFieldCase{8, false}, CleanFieldCase{9, true}));

// --- New figures and the end of the game -------------------------------------------------------------------------

TEST_F(ClassicGameTest, ANewSetOfWhichNothingFitsEndsTheGameWithoutWaitingForADrop)
{
    Resume(Checkerboard(), {DOT, 0, 0});
    // The resumed tray holds a single dot, so this set is not dealt at the start but on the refill
    // after the drop. A 3 by 3 square cannot fit among single free cells.
    sets = {{SQUARE_3, SQUARE_3, SQUARE_3}};
    Open();
    DropAndSettle(0, 1, 0);
    EXPECT_TRUE(sets.empty()) << "the emptied tray was refilled at once";
    EXPECT_TRUE(panel->GetNode().Find("EndGameRaycastBlock")->ActiveSelf()) << "no further drop is taken";
    EXPECT_TRUE(panel->GetNode().Find("NoMoreMoves")->ActiveSelf());
    EXPECT_TRUE(Record().IsClear()) << "the game can no longer be resumed";
    EXPECT_EQ(historyItems, 1);
    EXPECT_EQ(User().EndlessModeGamesCounter, 1);
    EXPECT_EQ(User().EndlessModeLosesCount, 1);

    ASSERT_TRUE(m_app.StepUntil([this] { return GameOver(); }, 600));
    // The record has already been cleared, so the final score is read from the data handed to the
    // pop-up: one point for the dot.
    EXPECT_EQ(Popup<EndlessModeResultPanel>()->Data->Score, 1);
    EXPECT_EQ(Popup<SecondChancePanel>(), nullptr) << "a first game ever has no best score to revive against";
}

// Against the shipped thresholds of 50 % and 80 % and the shipped minimum best score of 1000.
struct ReviveCase
{
    const char* Name;
    // Zero rules a revive out whatever the ratio: the first case reaches 1900 of 2000, or 95 %,
    // and is still refused.
    int BestScoreOnStart;
    int Best;
    int Score;
    // A revive is allowed while fewer have been used than thresholds reached. 1700 of 2000 is 85 %
    // and passes both, so 0 and 1 used are allowed and 2 are not; 1200 is 60 % and passes only the
    // first, so 1 used is already too many.
    int Used;
    bool Allowed;
};

TEST_F(ClassicGameTest, EachScoreThresholdReachedAllowsOneMoreRevive)
{
    Resume({}, {DOT, DOT, DOT});
    Open();
    for (const ReviveCase& c : {ReviveCase{"no best score when the game began", 0, 2000, 1900, 0, false},
             ReviveCase{"best score below the minimum", 900, 900, 850, 0, false},
             ReviveCase{"85 %, first revive", 2000, 2000, 1700, 0, true},
             ReviveCase{"85 %, second revive", 2000, 2000, 1700, 1, true},
             ReviveCase{"85 %, a third", 2000, 2000, 1700, 2, false},
             ReviveCase{"60 %, first revive", 2000, 2000, 1200, 0, true},
             ReviveCase{"60 %, second revive", 2000, 2000, 1200, 1, false},
             ReviveCase{"a new best counts as 100 %", 1000, 2500, 2500, 1, true}})
    {
        // CanRevive works from the current records, so one open panel serves for each case without
        // being shown again.
        Record().BestScoreOnStart = c.BestScoreOnStart;
        User().BestEndlessModeScore = c.Best;
        Record().Score = c.Score;
        Record().UsedSecondChancesCount = c.Used;
        EXPECT_EQ(panel->CanRevive(), c.Allowed) << c.Name;
    }
}

TEST_F(ClassicGameTest, ARevivedGameChecksItsRescueSetAtOnceAndEndsWhenItsRevivesAreUsedUp)
{
    // The square fits nowhere on this field, so the game runs into its end right after opening,
    // without a drop. With 1700 of 2000 points both thresholds are reached and the offer appears.
    Resume(Checkerboard(), {SQUARE_3, 0, 0});
    Record().BestScoreOnStart = 2000;
    User().BestEndlessModeScore = 2000;
    Record().Score = 1700;
    reviveSets = {{SQUARE_3, SQUARE_3, SQUARE_3}, {SQUARE_3, SQUARE_3, SQUARE_3}};
    Open();
    ASSERT_TRUE(m_app.StepUntil([this] { return Popup<SecondChancePanel>() != nullptr; }, 60));

    // Answers through the pop-up's callback, as accepting would, and then hides it. The callback
    // runs first because it deals the rescue set and decides at once whether a further offer is
    // due.
    const auto accept = [this] {
        SecondChancePanel* offer = Popup<SecondChancePanel>();
        ASSERT_NE(offer, nullptr);
        offer->Data->OnComplete(true);
        UIManager::I().HidePopup<SecondChancePanel>();
    };
    accept();
    EXPECT_EQ(Record().UsedSecondChancesCount, 1);
    EXPECT_EQ(reviveSets.size(), 1u);
    EXPECT_TRUE(panel->IsSecondChancePanelOpen()) << "nothing of the rescue set fits: the second threshold offers";
    // Gives the second offer time to appear, since the next accept looks its pop-up up again.
    m_app.Step(30);

    accept();
    EXPECT_TRUE(reviveSets.empty());
    EXPECT_FALSE(panel->IsSecondChancePanelOpen()) << "two thresholds reached, two revives";
    EXPECT_TRUE(Record().IsClear()) << "the game ended at once";
    ASSERT_TRUE(m_app.StepUntil([this] { return GameOver(); }, 600));
}

TEST_F(ClassicGameTest, AGameEndingDuringAPopupWaitsForItsPointsBeforeTheResult)
{
    // Seven checkerboard rows over a last row that lacks only its right cell: the dot at (7, 7)
    // completes row 7 but not column 7. The rows above still have no room for a 3 by 3 square, so
    // the refill ends the game while the line's points are pending.
    Board board = Checkerboard(7);
    board.push_back("1111111.");
    Resume(board, {DOT, 0, 0});
    sets = {{SQUARE_3, SQUARE_3, SQUARE_3}};
    Open();
    DropAndSettle(0, 7, 7);
    ASSERT_EQ(panel->PendingScoreEffectsCount(), 1) << "the clear's points are on their way";
    EXPECT_TRUE(Tracked("trackLevelFailed").empty()) << "the end waits for them";

    ASSERT_TRUE(m_app.StepUntil([this] { return GameOver(); }, 900));
    // One point for the dot and 10 for the line; ending the game before the pop-up was done would
    // have shown 1.
    EXPECT_EQ(Popup<EndlessModeResultPanel>()->Data->Score, 1 + 10);
    ASSERT_EQ(Tracked("trackLevelFailed").size(), 1u);
    EXPECT_EQ(Tracked("trackLevelFailed").front(), (nlohmann::json{1, 11}));
    EXPECT_TRUE(Record().IsClear());
    EXPECT_EQ(Record().Score, 0) << "the next game starts from nothing";
    EXPECT_EQ(User().EndlessModeLevel, 1) << "below the winning score";
}

TEST_F(ClassicGameTest, AGameAtTheWinningScoreRaisesTheClassicLevel)
{
    Resume(Checkerboard(), {DOT, 0, 0});
    // The dot's single point brings the score to exactly 1000, which shows that reaching the
    // winning score is enough and that it need not be passed.
    Record().Score = 999;
    sets = {{SQUARE_3, SQUARE_3, SQUARE_3}};
    Open();
    DropAndSettle(0, 1, 0);
    ASSERT_TRUE(m_app.StepUntil([this] { return GameOver(); }, 600));
    EXPECT_EQ(User().EndlessModeLevel, 2);
    EXPECT_EQ(Tracked("trackLevelCompleted").front(), (nlohmann::json{1, 1000}));
}

// --- Booster hooks -----------------------------------------------------------------------------------------------

TEST_F(ClassicGameTest, AMagnetClearCreditsItsRowsWithoutComboAndLetsTheItemsAboveFall)
{
    // Row 7 is full from the start and stays so until the magnet check is called, because no
    // figure is dropped. The lone item in row 5 has an empty row below it.
    Resume({"........", "........", "........", "........", "........", "..4.....", "........", "11111111"},
        {DOT, DOT, DOT});
    Record().CurrentComboNumber = 3;
    Open();
    // The pointer is kept to show later that the same item moved and was not replaced by a new
    // one.
    FieldItem* falling = panel->FieldMatrix()(2, 5)->AttachedItem.Value();
    bool calledBack = false;
    panel->CheckCollapsesAfterMagnet([&] {
        calledBack = true;
        EXPECT_EQ(Record().Score, 0) << "the callback runs before the points";
    });
    EXPECT_TRUE(panel->FieldMatrix()(0, 7)->IsEmpty()) << "the full row goes at once";
    StepSeconds(0.5f);
    EXPECT_TRUE(calledBack);
    EXPECT_EQ(Record().Score, 10) << "the one-line points, the running combo left out";
    // The item drops one row for the one row cleared, from 5 to 6, and does not fall on to the
    // bottom.
    EXPECT_EQ(panel->FieldMatrix()(2, 6)->AttachedItem.Value(), falling);
    EXPECT_TRUE(panel->FieldMatrix()(2, 5)->IsEmpty());
}

TEST_F(ClassicGameTest, ALightningCreditsItsPointsAndShakesTheScreenUnlessShakingIsOff)
{
    Resume({}, {DOT, DOT, DOT});
    Open();
    Node& screen = panel->GetNode();
    for (const bool shakeEnabled : {true, false})
    {
        User().IsCameraShakeEnabled = shakeEnabled;
        // The score keeps growing over both passes, so each pass compares with its own starting
        // value. The points must come whether or not the screen shakes.
        const int before = Record().Score;
        panel->AddScoreForBooster(50, BoosterType::Lightning);
        // Three frames in, a shake is still under way and has moved the screen; with shaking off
        // the screen must not have moved at all.
        m_app.Step(3);
        EXPECT_EQ(Record().Score, before + 50);
        EXPECT_EQ(screen.Transform().AnchoredPosition() != Vec2::Zero(), shakeEnabled) << "shake " << shakeEnabled;
        StepSeconds(1.0f);
        EXPECT_EQ(screen.Transform().AnchoredPosition(), Vec2::Zero()) << "back at rest";
    }
}

// --- Starting and resuming ---------------------------------------------------------------------------------------

TEST_F(ClassicGameTest, ANewGameTracksItsStartAndRemembersTheBestScoreItStartedWith)
{
    // There is no Resume here, so the record is still clear and Open starts a new game whose first
    // tray is the scripted set.
    User().BestEndlessModeScore = 700;
    sets = {{LINE_4, DOT, SQUARE_2}};
    Open();
    EXPECT_EQ(Record().BestScoreOnStart, 700);
    EXPECT_EQ(Tracked("trackLevelStarted").size(), 1u);
    ASSERT_NE(panel->FiguresContainer().GetFigure(2), nullptr);
    EXPECT_EQ(panel->FiguresContainer().GetFigure(2)->Config().ID, SQUARE_2);
    const SaveData stored = SaveData::Load(GameLauncher::ENDLESS_MODE_SAVE_KEY);
    EXPECT_EQ(stored.FiguresInContainer.at(0).id, LINE_4) << "the dealt tray is stored at once";
}

TEST_F(ClassicGameTest, AResumedGameRestoresItsFieldAndTrayAndIsNotTrackedAgain)
{
    User().BestEndlessModeScore = 700;
    Resume({"........", "...4....", "........", "........", "........", "........", "........", "........"},
        {0, SQUARE_2, 0});
    // Different from the player's best of 700, so that a value kept from the save can be told from
    // one taken anew at the start.
    Record().BestScoreOnStart = 300;
    Record().Score = 120;
    Open();
    EXPECT_EQ(Record().BestScoreOnStart, 300);
    EXPECT_TRUE(Tracked("trackLevelStarted").empty());
    FieldItem* restored = panel->FieldMatrix()(3, 1)->AttachedItem.Value();
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(restored->GetNode().ActiveSelf()) << "revealed by the start wave";
    // Empty positions come back empty, and the one figure keeps its middle place instead of moving
    // to the front.
    EXPECT_EQ(panel->FiguresContainer().GetFigure(0), nullptr);
    EXPECT_EQ(panel->FiguresContainer().GetFigure(1)->Config().ID, SQUARE_2);
    EXPECT_EQ(Record().Score, 120);
}

TEST_F(ClassicGameTest, AGameInterruptedDuringAPopupIsStoredWithItsPoints)
{
    Resume(TWO_LINES, {COLUMN_4, DOT, DOT});
    Open();
    DropAndSettle(0, 0, 4);
    ASSERT_EQ(panel->PendingScoreEffectsCount(), 1);

    // What a new process would read if this one were killed now.
    const SaveData stored = SaveData::Load(GameLauncher::ENDLESS_MODE_SAVE_KEY);
    // The save already counts the pending 30 on top of the 4 cells, while the live record below
    // holds only the 4. Without this a game killed during the pop-up would lose the points,
    // because the lines are no longer on the field to be cleared again.
    EXPECT_EQ(stored.Score, 4 + 30);
    EXPECT_EQ(stored.Field, std::vector<int>(64, NO_RECT_TYPE)) << "the cleared field";
    EXPECT_EQ(stored.FiguresInContainer.at(0).id, -1) << "the dropped figure is out of the tray";
    EXPECT_EQ(stored.FiguresInContainer.at(1).id, DOT);
    EXPECT_EQ(stored.CurrentTurn, 1);
    EXPECT_EQ(Record().Score, 4) << "the score shown still waits for the pop-up";
}

TEST_F(ClassicGameTest, ATurnIsStoredOnlyOnceItsLinesAreCleared)
{
    Resume(TWO_LINES, {COLUMN_4, DOT, DOT});
    Open();
    // A copy, because the drop changes the live record that the stored field is compared with.
    const std::vector<int> fieldBefore = Record().Field;
    // Parses the text that is in the preferences at this very moment, so it can be called in the
    // middle of a turn as well as after it.
    const auto stored = [] {
        const std::string key = GameLauncher::ENDLESS_MODE_SAVE_KEY;
        return SaveData::FromJson(key, Engine::Current().Preferences().GetString(key));
    };
    // The figure's cells are attached and scored, its lines not yet cleared: a kill now resumes from this.
    std::optional<SaveData> storedWhenPlaced;
    // The event comes between placing the figure and clearing its lines, the one moment at which a
    // half-finished turn could be stored. The subscription is declared after the variable its
    // callback writes to, so it is released first.
    const Disposable subscription = panel->EventFigurePlaced.Subscribe([&] { storedWhenPlaced = stored(); });
    DropAndSettle(0, 0, 4);

    ASSERT_TRUE(storedWhenPlaced.has_value());
    EXPECT_EQ(storedWhenPlaced->Field, fieldBefore) << "the turn before it began, not a field with two full lines";
    EXPECT_EQ(storedWhenPlaced->FiguresInContainer.at(0).id, COLUMN_4);
    EXPECT_EQ(storedWhenPlaced->Score, 0);
    EXPECT_EQ(stored().Field, std::vector<int>(64, NO_RECT_TYPE)) << "the whole turn once its lines are cleared";
    EXPECT_EQ(stored().Score, 4 + 30);
}

TEST_F(ClassicGameTest, AGameStoredWithPopUpPointsAboveTheBestScoreRaisesItWhenResumed)
{
    User().BestEndlessModeScore = 100;
    Resume({}, {DOT, DOT, DOT});
    Record().BestScoreOnStart = 100;
    // As if a game at 100 had been stored with 34 pop-up points still pending: the score is above
    // the best, but no drop is left to raise it, so opening the game has to do it.
    Record().Score = 134;
    Open();
    EXPECT_EQ(User().BestEndlessModeScore.Value(), 134);
    EXPECT_TRUE(Record().IsNewBestScore);
    EXPECT_EQ(panel->Header().BestScoreText(), "134");
    // The user record is kept in the secure store, not in the preferences that hold the game's
    // save, and the new best must have been written there too.
    const std::string storedUser = Engine::Current().Secure().GetString(UserData::KEY);
    EXPECT_EQ(UserData::FromJson(storedUser)->BestEndlessModeScore.Value(), 134);
}

TEST_F(ClassicGameTest, LeavingTheGameDuringAPopupKeepsItsPointsForTheResumedGame)
{
    Resume(TWO_LINES, {COLUMN_4, DOT, DOT});
    Open();
    DropAndSettle(0, 0, 4);
    // Hidden while the pop-up still holds the 30 points. They have to reach the live record as
    // well as the save, since a return within the same run resumes from the live one.
    UIManager::I().HidePanel<EndlessModePanel>();
    m_app.Step(2);
    EXPECT_EQ(FindPanel(), nullptr);
    EXPECT_EQ(Record().Score, 4 + 30);
    EXPECT_EQ(SaveData::Load(GameLauncher::ENDLESS_MODE_SAVE_KEY).Score, 4 + 30);
    EXPECT_FALSE(Record().IsClear());
}

// --- The effects -------------------------------------------------------------------------------------------------

// The banners show localised texts, so the effects are made among the classic screens' surroundings.
class EffectsTest : public testing::ClassicScreenTest
{
protected:
    // A second name for the app of the base fixture, which is already built when this reference is
    // bound.
    HeadlessApp& app = m_app;
};

TEST_F(EffectsTest, AScoreDeltaShowsItsGainAndStaysInProgressForItsAnimationAtTheGivenSpeed)
{
    for (const float speed : {1.0f, 2.0f})
    {
        Node& node = ScoreDeltaEffect::Build(app.Root());
        auto& effect = *node.GetComponent<ScoreDeltaEffect>();
        Node& banner = app.Root().CreateChild("Banner");
        effect.Initialize(40, &banner, speed);
        EXPECT_EQ(node.Find("Label")->GetComponent<Text>()->Value, "+40");
        EXPECT_EQ(effect.ScoreDelta(), 40);
        EXPECT_EQ(banner.Parent()->Name(), "PictureAnchor");
        EXPECT_EQ(banner.Parent()->Parent(), &node);

        // The length shrinks with the speed, so speed 2 takes half the frames. Checking 3 frames
        // before and 3 after the computed end leaves room for rounding.
        const int frames = static_cast<int>(ScoreDeltaEffect::LENGTH / speed * 60.0f);
        app.Step(frames - 3);
        EXPECT_TRUE(effect.InProgress()) << "speed " << speed;
        app.Step(6);
        EXPECT_FALSE(effect.InProgress()) << "speed " << speed;
        // The banner now hangs below the effect's anchor, so it goes with the node and the next
        // speed starts without leftovers.
        node.Destroy();
    }
}

TEST_F(EffectsTest, AComboShowsItsNumberAndEndsWithItsAnimationEachTimeItIsReused)
{
    Node& node = ComboEffect::Build(app.Root());
    auto& combo = *node.GetComponent<ComboEffect>();
    // The same component is started twice without being rebuilt, so the second pass fails if the
    // finished state of the first is left behind.
    for (const int number : {3, 4})
    {
        combo.Initialize(number);
        EXPECT_EQ(node.Find("Label")->GetComponent<Text>()->Value, "x" + std::to_string(number));
        EXPECT_TRUE(combo.InProgress());
        app.Step(static_cast<int>(ComboEffect::LENGTH * 60.0f) + 3);
        EXPECT_FALSE(combo.InProgress());
    }
}

TEST_F(EffectsTest, APerfectBannerTakesTheColoursOfItsFigure)
{
    Node& node = PerfectEffect::Build(app.Root(), "effect_great");
    PerfectEffectColors colors;
    // The four colours all differ, so a part that takes the wrong one is noticed.
    colors.backColor = Color::Hex(0x112233);
    colors.colorGradient = {Color::Hex(0xAABBCC), Color::Hex(0x445566)};
    colors.textGlow = Color::Hex(0x778899);
    node.GetComponent<PerfectEffect>()->Initialize(colors);
    EXPECT_EQ(node.Find("Back")->GetComponent<Image>()->Tint, colors.backColor);
    const Text& face = *node.Find("Face")->GetComponent<Text>();
    EXPECT_EQ(face.Tint, colors.colorGradient.top);
    EXPECT_EQ(face.Outline, colors.textGlow);
    EXPECT_EQ(node.Find("Shade")->GetComponent<Text>()->Tint, colors.colorGradient.bottom);
}

TEST_F(EffectsTest, AShakeStartedDuringAnotherStartsFromRestAndSettlesThere)
{
    Node& screen = app.Root().CreateChild("Screen");
    screen.Transform().SetAnchoredPosition({10.0f, 20.0f});
    auto& shake = screen.AddComponent<CameraShake>();
    CameraShakeSettings settings;
    settings.duration = 0.5f;
    settings.strenght = {30.0f, 30.0f};
    settings.vibrato = 10;
    shake.Shake(settings);
    app.Step(10);
    // Makes sure that the second shake really begins away from rest; otherwise the test would
    // prove nothing.
    EXPECT_NE(screen.Transform().AnchoredPosition(), shake.RestPosition());
    shake.Shake(settings);
    // Twice the 30 frames a shake of half a second takes. Had the second shake taken the displaced
    // position as its rest, the screen would settle there and not at (10, 20).
    app.Step(60);
    EXPECT_EQ(screen.Transform().AnchoredPosition(), (Vec2{10.0f, 20.0f}));
}

} // namespace
} // namespace bw
