/*
 * Checks the quest map page against quest 10 of the test data: which picture cells it reveals,
 * what the play button offers and when the trophy appears. A test writes its progress into the
 * live user data with SetProgress, and ShowMenu then brings the page up from that data, so
 * SetProgress comes first. Levels between the last processed index and the current one are
 * revealed with a short animation, which several tests step 0.6 seconds to get past.
 */
#include "menu/MenuTestSupport.h"

#include "engine/AnimationPlayer.h"
#include "engine/Button.h"
#include "menu/QuestPictureCellView.h"
#include "services/EffectsManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace bw {
namespace {

using namespace std::chrono_literals;
using testing::StandInQuestLevel;

// The quest map of quest 10 (tiles at cells 1, 8 and 35, three levels) with a chosen reveal order.
class QuestMapTest : public testing::MenuScreenTest
{
public:
    // cellsOrder lists the cells in the order in which passed levels uncover them: with the
    // default, one passed level shows cell 35, a second adds cell 1 and a third adds cell 8.
    void SetProgress(int lastProcessed, int levelIndex, std::vector<int> cellsOrder = {35, 1, 8})
    {
        SetCurrentQuest(10, 30min);
        User().QuestMapLastProcessedLevelIndex = lastProcessed;
        User().CurrentQuestLevelIndex = levelIndex;
        User().QuestCellsOrder = std::move(cellsOrder);
    }
    std::set<int> Revealed()
    {
        std::set<int> revealed;
        const auto& cells = Quest().Cells();
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (cells[i]->IsRevealed())
                revealed.insert(static_cast<int>(i));
        return revealed;
    }
    std::string PlayLabel() { return MenuNode("Pages/QuestSubpanel/PlayButton/Label").GetComponent<Text>()->Value; }
    bool IsActive(const std::string& path) { return MenuNode(path).ActiveSelf(); }
    // Parses the user data back out of the secure store, so it proves that a save took place,
    // which the live User() object could not.
    int StoredProcessedIndex()
    {
        return UserData::FromJson(Secure().GetString(UserData::KEY))->QuestMapLastProcessedLevelIndex;
    }
};

TEST_F(QuestMapTest, ANewQuestShowsNoTileTheFirstLevelAndTheTrophyToWin)
{
    ShowMenu(QuestSubpanel::INDEX);

    EXPECT_TRUE(Revealed().empty());
    EXPECT_EQ(PlayLabel(), "Level 1");
    EXPECT_TRUE(IsActive("Pages/QuestSubpanel/PlayButton"));
    EXPECT_TRUE(IsActive("Pages/QuestSubpanel/TrophyDisabled"));
    EXPECT_FALSE(IsActive("Pages/QuestSubpanel/TrophyEnabled"));
    EXPECT_EQ(Quest().Cells().size(), 36u);
}

// One level was already processed and three are passed, so cell 35 is old while cells 1 and 8 are
// new. All three count as revealed at once, and only the scale tells a tile that is still popping
// in. The label stays at level 2 while the animation runs.
TEST_F(QuestMapTest, OnlyTheLevelsPassedSinceTheLastVisitPopInAndTheIndexIsStoredAtOnce)
{
    SetProgress(1, 3);
    ShowMenu(QuestSubpanel::INDEX);

    EXPECT_EQ(Revealed(), (std::set<int>{35, 1, 8}));
    EXPECT_EQ(Quest().Cells()[35]->VisibleRoot().Transform().LocalScale().x, 1.0f) << "an old tile shows at once";
    EXPECT_LT(Quest().Cells()[1]->VisibleRoot().Transform().LocalScale().x, 0.5f) << "a new tile pops in";
    EXPECT_EQ(User().QuestMapLastProcessedLevelIndex, 3);
    EXPECT_EQ(StoredProcessedIndex(), 3) << "stored before the half second ends";
    EXPECT_TRUE(Quest().IsRevealRunning());
    EXPECT_EQ(PlayLabel(), "Level 2");

    StepSeconds(0.6f);

    EXPECT_FALSE(Quest().IsRevealRunning());
    EXPECT_EQ(Quest().Cells()[1]->VisibleRoot().Transform().LocalScale().x, 1.0f);
}

TEST_F(QuestMapTest, AfterARevealTheNextLevelIsOfferedAndALaterVisitRevealsNothingNew)
{
    SetProgress(0, 2);
    ShowMenu(QuestSubpanel::INDEX);
    StepSeconds(0.6f);
    EXPECT_EQ(PlayLabel(), "Level 3");
    EXPECT_TRUE(IsActive("Pages/QuestSubpanel/TrophyDisabled"));

    UIManager::I().HidePanel<MainPanel>();
    StepSeconds(0.5f);
    ShowMenu(QuestSubpanel::INDEX);

    EXPECT_EQ(Revealed(), (std::set<int>{35, 1}));
    EXPECT_FALSE(Quest().IsRevealRunning());
}

TEST_F(QuestMapTest, TheLastLevelBringsTheTrophyItsBurstAndItsSound)
{
    // Set up before the menu, so that it is in place when the reveal ends and the burst and the
    // sound are due.
    m_app.Root().CreateChild("Effects").AddComponent<EffectsManager>().Initialize();
    SetProgress(2, 3);
    ShowMenu(QuestSubpanel::INDEX);
    EXPECT_TRUE(IsActive("Pages/QuestSubpanel/PlayButton")) << "until the reveal ends";

    StepSeconds(0.6f);

    EXPECT_FALSE(IsActive("Pages/QuestSubpanel/PlayButton"));
    EXPECT_FALSE(IsActive("Pages/QuestSubpanel/TrophyDisabled"));
    EXPECT_TRUE(IsActive("Pages/QuestSubpanel/TrophyEnabled"));
    EXPECT_TRUE(MenuNode("Pages/QuestSubpanel/TrophyEnabled/Trophy").GetComponent<AnimationPlayer>()->IsPlaying());
    EXPECT_NE(MenuNode("Pages/QuestSubpanel/TrophyEffectRoot").Find("QuestTrophy"), nullptr);
    EXPECT_EQ(std::count(feedback.Events.begin(), feedback.Events.end(), "sound quest_cup"), 1);
}

// Cell 0 has colour 0 and cell 2 has -2, so of the three cells that three passed levels would
// uncover, cell 35 alone appears.
TEST_F(QuestMapTest, ACellWithoutAColourIsNeverShownEvenWhenTheOrderNamesIt)
{
    SetProgress(0, 3, {0, 2, 35});
    ShowMenu(QuestSubpanel::INDEX);

    EXPECT_EQ(Revealed(), (std::set<int>{35}));
}

TEST_F(QuestMapTest, AnUnknownQuestLeavesTheMapAsItWas)
{
    SetProgress(2, 2);
    ShowMenu(QuestSubpanel::INDEX);
    const std::set<int> before = Revealed();

    // The page is applied again with an id the quest list lacks, so the tiles and the label must
    // still be those of quest 10.
    User().CurrentQuestID = 999;
    Quest().ApplyQuest({});

    EXPECT_EQ(Revealed(), before);
    EXPECT_EQ(PlayLabel(), "Level 3");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "There is no quest with id = 999"));
}

TEST_F(QuestMapTest, PlayOpensTheCurrentLevelAfterStoppingTheCountdown)
{
    SetProgress(1, 1);
    ShowMenu(QuestSubpanel::INDEX);
    StepSeconds(0.2f);
    const Button& play = *MenuNode("Pages/QuestSubpanel/PlayButton").GetComponent<Button>();

    m_app.Click(Middle(play.GetNode()));
    ASSERT_NE(Menu(), nullptr);
    // Widget() dereferences Menu(), which is null once the level has opened, so the button and the
    // countdown are checked before the second passes.
    EXPECT_FALSE(play.Interactable);
    EXPECT_FALSE(Widget().IsCountingDown());
    StepSeconds(1.0f);

    ASSERT_EQ(StandInQuestLevel::s_shownCount, 1);
    EXPECT_EQ(StandInQuestLevel::s_shownWith->QuestID, 10);
    EXPECT_EQ(StandInQuestLevel::s_shownWith->LevelIndex, 1);
    EXPECT_EQ(StandInQuestLevel::s_shownWith->Config, Config->questsList.GetQuestLevel(10, 1));
    EXPECT_EQ(Menu(), nullptr);
}

// Quest 10 has levels 0 to 2, so index 3 lies past the last one. The handler is called directly,
// which keeps the test independent of the button being visible.
TEST_F(QuestMapTest, PlayWithoutALevelLeftDoesNothing)
{
    SetProgress(3, 3);
    ShowMenu(QuestSubpanel::INDEX);

    Quest().OnPlayButtonClick();
    StepSeconds(1.0f);

    EXPECT_EQ(StandInQuestLevel::s_shownCount, 0);
    EXPECT_NE(Menu(), nullptr);
}

TEST_F(QuestMapTest, SetStateReplaysARevealAndDropsTheLevelInProgress)
{
    SetProgress(3, 3);
    ShowMenu(QuestSubpanel::INDEX);
    // Gives the saved level some content, so that IsClear() below shows that SetState dropped it.
    GameLauncher::QuestModeSaveData().SizeX = 8;
    GameLauncher::QuestModeSaveData().SizeY = 8;

    Quest().SetState(0, 1);

    EXPECT_EQ(Revealed(), (std::set<int>{35}));
    EXPECT_TRUE(Quest().IsRevealRunning());
    EXPECT_TRUE(GameLauncher::QuestModeSaveData().IsClear());
    StepSeconds(0.6f);
    EXPECT_EQ(PlayLabel(), "Level 2");
}

} // namespace
} // namespace bw
