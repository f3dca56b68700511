/*
 * Plays whole quest levels on an opened panel and checks everything a level leaves behind: the
 * record, the stored save, the user's quest progress, tracked events and the result handed on. A
 * test sets remote values and the level, may lay out board and tray with Resume and edit the
 * record, and then calls Open; drops and header calls follow, with frames stepped for the effects.
 * Tests that loop over cases hide the panel and step some frames, so the next case opens a new
 * one.
 */
#include "modes/QuestTestSupport.h"

#include "app/FadePanel.h"
#include "menu/MainPanelData.h"
#include "modes/classic/SecondChancePanel.h"
#include "modes/quest/QuestModePanelHeader.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace bw {
namespace {

// Figure IDs as the config knows them. The board layouts below depend on the shapes: LINE_4 fills
// four cells of a row, COLUMN_4 four cells of a column, and DOT a single cell.
constexpr int DOT = 5;
constexpr int SQUARE_2 = 4;
constexpr int SQUARE_3 = 7;
constexpr int LINE_4 = 9;
constexpr int COLUMN_4 = 10;
constexpr int BLUE = static_cast<int>(RectType::GemBlue);
constexpr int RED = static_cast<int>(RectType::GemRed);

const nlohmann::json SCORE_LEVEL = {{"LevelType", 0}, {"TargetScore", 1000}};
// Gems in figures are off, so the gems in play are the ones a test places itself.
const nlohmann::json BLUE_GEMS_LEVEL = {
    {"LevelType", 1}, {"Gems", {{{"gem", BLUE}, {"count", 3}}}}, {"AddGemsInFigures", false}};

// Row 7 full but for its last four cells, so a horizontal four at (4, 7) clears it.
std::vector<std::pair<int, int>> RowSevenButFour()
{
    // Pairs of cell index and cell kind. The field is eight wide, so the cells (0, 7) to (3, 7)
    // are the indices 56 to 59.
    std::vector<std::pair<int, int>> cells;
    for (int x = 0; x < 4; ++x)
        cells.emplace_back(x + 7 * 8, 2);
    return cells;
}

using QuestPanelTest = testing::QuestScreenTest;

// Shifts the order by k places and compares: for k = 1 the order a, b, c becomes c, a, b. A
// swapped pair is no rotation and gives false, as do lists of different length.
bool IsRotationOf(const std::vector<int>& dealt, const std::vector<int>& order)
{
    for (std::size_t k = 0; k < order.size(); ++k)
    {
        std::vector<int> rotated(order.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            rotated[(i + k) % order.size()] = order[i];
        if (rotated == dealt)
            return true;
    }
    return false;
}

TEST_F(QuestPanelTest, FivePredefinedFiguresAreDealtAsThreeThenTwoAndARandomOneThenByTheRules)
{
    SetLevel({{"LevelType", 0}, {"TargetScore", 1000},
        {"PredefinedFigures", {{{"id", SQUARE_2}}, {{"id", SQUARE_3}}, {{"id", LINE_4}}, {{"id", COLUMN_4}}, {{"id", DOT}}}}});
    Open();
    EXPECT_TRUE(IsRotationOf(Tray(), {SQUARE_2, SQUARE_3, LINE_4})) << "the first three in order, maybe rotated";
    EXPECT_EQ(Record().PredefinedFiguresUsedCount, 3);

    // Emptying the tray by hand stands in for placing all three figures; the next deal then takes
    // up the list at the stored count of 3.
    panel->FiguresContainer().ClearFigures();
    panel->GenerateNewFigures();
    EXPECT_EQ(Record().PredefinedFiguresUsedCount, 5);
    std::vector<int> dealt = Tray();
    ASSERT_EQ(dealt.size(), 3u);
    // The tray is treated as a ring, since this deal may be rotated too. DOT has to follow
    // COLUMN_4, also when COLUMN_4 is in the last place and DOT in the first.
    bool inOrder = false;
    for (std::size_t i = 0; i < dealt.size(); ++i)
        inOrder |= dealt[i] == COLUMN_4 && dealt[(i + 1) % 3] == DOT;
    EXPECT_TRUE(inOrder) << "the last two predefined figures stay in order, the random one follows";

    panel->FiguresContainer().ClearFigures();
    panel->GenerateNewFigures();
    // The list is used up, so the count stays at 5 and -1, the mark of an empty place, must not
    // appear in the tray.
    EXPECT_EQ(Record().PredefinedFiguresUsedCount, 5);
    const std::vector<int> byRules = Tray();
    EXPECT_EQ(std::count(byRules.begin(), byRules.end(), -1), 0) << "three figures from the preset's rules";
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "Something Wrong"));

    // Every rotation of the order comes up.
    std::set<std::vector<int>> orders;
    // Setting the count back to 0 restarts the list for each deal. If the three rotations are
    // equally likely, the chance that one of them is missing after 40 deals is about 3 * (2/3)^40,
    // less than one in a million.
    for (int deal = 0; deal < 40; ++deal)
    {
        Record().PredefinedFiguresUsedCount = 0;
        panel->FiguresContainer().ClearFigures();
        panel->GenerateNewFigures();
        ASSERT_TRUE(IsRotationOf(Tray(), {SQUARE_2, SQUARE_3, LINE_4}));
        orders.insert(Tray());
    }
    EXPECT_EQ(orders.size(), 3u);
}

struct ResumeCase
{
    const char* Name;
    nlohmann::json Level;
    // What the cell that held a blue gem holds after the check; -1 for some ordinary kind. The red gem's cell
    // always becomes ordinary, since no level here has red goals.
    int BlueCellAfter;
    // The collected gems expected in the save after opening: kinds outside the level's goals are
    // dropped.
    std::map<RectType, int> Collected;
    // One index for each place in the tray, where -1 means the figure carries no gem.
    std::vector<int> ChangedItems;
};

// The same saved state is opened under two levels. Gems of kinds the level does not ask for have
// to vanish from the field, from the tray figures and from the collected counts, while those of
// its goals stay.
TEST_F(QuestPanelTest, AResumedLevelKeepsOnlyTheGemsOfItsGoals)
{
    for (const ResumeCase& c : {ResumeCase{"score level", SCORE_LEVEL, -1, {}, {-1, -1, -1}},
             ResumeCase{"blue gems level", BLUE_GEMS_LEVEL, BLUE, {{RectType::GemBlue, 1}}, {1, -1, -1}}})
    {
        SetLevel(c.Level);
        Resume({{3, BLUE}, {5, RED}, {7 * 8, 1}}, {SQUARE_2, SQUARE_2, SQUARE_2});
        Record().CollectedGems = {{RectType::GemBlue, 1}, {RectType::GemRed, 2}};
        // The first figure carries a blue gem and the second a red one. The third stays plain, so
        // -1 is expected for it in both cases.
        Record().FiguresInContainer[0].changedItemIndex = 1;
        Record().FiguresInContainer[0].changedItemType = RectType::GemBlue;
        Record().FiguresInContainer[1].changedItemIndex = 2;
        Record().FiguresInContainer[1].changedItemType = RectType::GemRed;
        Open();

        // Reads the save back instead of looking at Record(), which shows that the clean-up was
        // also written.
        const SaveData stored = SaveData::Load(GameLauncher::QUEST_MODE_SAVE_KEY);
        if (c.BlueCellAfter == -1)
            EXPECT_TRUE(RectTypeExt::IsOrdinary(stored.Field[3])) << c.Name;
        else
            EXPECT_EQ(stored.Field[3], c.BlueCellAfter) << c.Name;
        EXPECT_TRUE(RectTypeExt::IsOrdinary(stored.Field[5])) << c.Name;
        EXPECT_EQ(stored.CollectedGems, c.Collected) << c.Name;
        std::vector<int> changed;
        for (const FigureSave& figure : stored.FiguresInContainer)
            changed.push_back(figure.changedItemIndex);
        EXPECT_EQ(changed, c.ChangedItems) << c.Name;
        EXPECT_TRUE(Tracked("trackLevelExtraStarted").empty()) << "a resumed level is not tracked again";

        UIManager::I().HidePanel<QuestModePanel>();
        m_app.Step(3);
    }
}

// The placement brings 97 + 4 = 101 points and so passes the target of 100 before the cleared row
// is scored. The row's 10 points still have to reach the result, giving 111, without ending the
// level a second time.
TEST_F(QuestPanelTest, AScoreLevelWonByThePlacementPointsFinishesOnceWithTheClearPointsInItsScore)
{
    SetRemote({{"questModeScoreConfig", R"({"scoreForLine": [10, 30, 60]})"}});
    SetLevel({{"LevelType", 0}, {"TargetScore", 100}});
    Resume(RowSevenButFour(), {LINE_4, DOT, DOT});
    Record().Score = 97;
    Open();

    Drop(0, 4, 7);
    m_app.Step(8);
    EXPECT_TRUE(panel->IsFinishing()) << "decided by the placement points";
    ASSERT_TRUE(WaitForResult());
    EXPECT_TRUE(Record().IsClear()) << "the level cannot be resumed";
    // These extra frames give a second finish the time to show up, for instance one set off by the
    // points of the cleared row.
    m_app.Step(120);
    ASSERT_EQ(testing::ResultRecorder::Results.size(), 1u) << "one finish only";
    const auto& result = *testing::ResultRecorder::Results.front();
    EXPECT_TRUE(result.IsWin);
    EXPECT_EQ(result.Score, 97 + 4 + 10);
    EXPECT_FALSE(result.GemsCollected.has_value()) << "a won level leaves it unset";
    ASSERT_EQ(Tracked("trackLevelExtraCompleted").size(), 1u);
    // The result carries the full 111, but tracking gets the score cut off at the target.
    EXPECT_EQ(Tracked("trackLevelExtraCompleted").front()[1], 100) << "the score up to the target";
    EXPECT_EQ(User().CurrentQuestLevelIndex, 1) << "the level-end update ran";
}

// The drop brings 2 + 4 = 6 points, over the target of 5. With the switch on, the result arrives
// while progress and tracking are still untouched; running SaveCallback makes both changes.
TEST_F(QuestPanelTest, WithTheSaveAfterTheInterstitialTheProgressIsWrittenOnlyByTheResultsCallback)
{
    SetRemote({{"saveQuestModeAfterInterstitial", 1}});
    SetLevel({{"LevelType", 0}, {"TargetScore", 5}});
    Resume({}, {LINE_4, DOT, DOT});
    Record().Score = 2;
    Open();
    Drop(0, 0, 0);
    ASSERT_TRUE(WaitForResult());
    const auto& result = *testing::ResultRecorder::Results.front();
    EXPECT_EQ(User().CurrentQuestLevelIndex, 0);
    EXPECT_TRUE(User().QuestProgressMemory.empty());
    EXPECT_TRUE(Tracked("trackLevelExtraCompleted").empty());
    ASSERT_TRUE(result.SaveCallback);
    result.SaveCallback();
    EXPECT_EQ(User().CurrentQuestLevelIndex, 1);
    // A won level is remembered as 1, a lost one as -1.
    EXPECT_EQ(User().QuestProgressMemory, (std::vector<int>{1}));
    ASSERT_EQ(Tracked("trackLevelExtraCompleted").size(), 1u);
    EXPECT_EQ(Tracked("trackLevelExtraCompleted").front()[1], 5) << "reported as it stood at the end";
}

// Every other cell taken: no line is full, and nothing wider or taller than one cell fits.
std::vector<std::pair<int, int>> Checkerboard()
{
    // Cells whose coordinates add up to an even number are taken, starting with (0, 0). A free
    // cell has no free neighbour in its row or column, so a single dot is all that can be placed.
    std::vector<std::pair<int, int>> cells;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x + y) % 2 == 0)
                cells.emplace_back(x + y * 8, 1);
    return cells;
}

TEST_F(QuestPanelTest, ALostGemsLevelShowsTheGemsCollectedAndCountsAsFailed)
{
    SetLevel(BLUE_GEMS_LEVEL);
    // No drop is needed: SQUARE_2 fits nowhere on this board, so the level is lost as soon as it
    // opens.
    Resume(Checkerboard(), {SQUARE_2, 0, 0});
    Record().CollectedGems = {{RectType::GemBlue, 1}};
    Open();
    ASSERT_TRUE(WaitForResult());
    const auto& result = *testing::ResultRecorder::Results.front();
    EXPECT_FALSE(result.IsWin);
    EXPECT_EQ(result.GemsCollected, (std::map<RectType, int>{{RectType::GemBlue, 1}}));
    EXPECT_EQ(UIManager::I().QueueSize(), 0u);
    EXPECT_EQ(Tracked("trackLevelExtraFailed").size(), 1u);
    EXPECT_TRUE(Record().IsClear());
    EXPECT_EQ(User().CurrentQuestLevelIndex, 0);
    // The failure is remembered, but the level index above stays at 0, so the quest does not move
    // on.
    EXPECT_EQ(User().QuestProgressMemory, (std::vector<int>{-1}));
}

// A score and the revives already used, with the answer expected from CanRevive.
struct ReviveCase
{
    int Score;
    int Used;
    bool Allowed;
};

TEST_F(QuestPanelTest, EachProgressThresholdPassedAllowsOneMoreRevive)
{
    SetLevel({{"LevelType", 0}, {"TargetScore", 1000}});
    Resume({}, {DOT, DOT, DOT});
    Open();
    // Against the shipped thresholds of 50 % and 80 %.
    for (const ReviveCase& c : {ReviveCase{850, 0, true}, ReviveCase{850, 1, true}, ReviveCase{850, 2, false},
             ReviveCase{400, 0, false}, ReviveCase{500, 0, true}})
    {
        // CanRevive reads the record anew each time, so changing it on the open panel is enough.
        Record().Score = c.Score;
        Record().UsedSecondChancesCount = c.Used;
        EXPECT_EQ(panel->CanRevive(), c.Allowed) << c.Score << " points after " << c.Used << " revives";
    }
}

TEST_F(QuestPanelTest, ARevivedLevelGetsTwoDotsAndAFittingFigure)
{
    SetLevel({{"LevelType", 0}, {"TargetScore", 100}});
    Resume(Checkerboard(), {SQUARE_2, 0, 0});
    Record().Score = 90;
    Open();
    // The panel reports the second chance before its popup is necessarily on the layer, hence a
    // short wait for the flag and a longer one for the popup.
    ASSERT_TRUE(m_app.StepUntil([this] { return panel->IsSecondChancePanelOpen(); }, 10));
    ASSERT_TRUE(m_app.StepUntil([this] { return layers.Popups->GetComponentInChildren<SecondChancePanel>(); }, 600));
    // Calls the completion directly with true, in place of the player accepting the offer.
    layers.Popups->GetComponentInChildren<SecondChancePanel>()->Data->OnComplete(true);
    EXPECT_FALSE(panel->IsSecondChancePanelOpen());
    EXPECT_EQ(Record().UsedSecondChancesCount, 1);
    const std::vector<int> tray = Tray();
    // All three places are dealt anew and the blocked SQUARE_2 is gone. Two dots are given anyway;
    // the third is the fitting figure, which can be nothing but a dot here.
    EXPECT_EQ(std::count(tray.begin(), tray.end(), DOT), 3) << "only a dot fits the checkerboard";
    EXPECT_FALSE(panel->IsFinishing());
}

// --- The header ---------------------------------------------------------------------------------------------------

TEST_F(QuestPanelTest, TheScoreGoalIsMetAtExactlyTheTarget)
{
    SetLevel({{"LevelType", 0}, {"TargetScore", 120}});
    Resume({}, {DOT, DOT, DOT});
    Open();
    Record().Score = 119;
    EXPECT_FALSE(panel->Header().CheckWin());
    Record().Score = 120;
    EXPECT_TRUE(panel->Header().CheckWin());
}

// The record takes each gem cleared, whatever the goals are, but no ordinary cell. The win check
// looks at the goals alone: the red gem does not help, and three blue ones are enough.
TEST_F(QuestPanelTest, AClearedGemIsCountedAlsoWhenTheGoalDoesNotListItsKind)
{
    SetLevel(BLUE_GEMS_LEVEL);
    Resume({}, {DOT, DOT, DOT});
    Open();
    panel->Header().OnSlotCollapsed(RectType::GemRed, {});
    panel->Header().OnSlotCollapsed(RectType::GemBlue, {});
    panel->Header().OnSlotCollapsed(RectType::OrdinaryRed, {});
    EXPECT_EQ(Record().CollectedGems, (std::map<RectType, int>{{RectType::GemBlue, 1}, {RectType::GemRed, 1}}));
    EXPECT_FALSE(panel->Header().CheckWin());
    Record().CollectedGems[RectType::GemBlue] = 3;
    EXPECT_TRUE(panel->Header().CheckWin());
}

TEST_F(QuestPanelTest, ReplayFromTheSettingsReportsAFailureAndKeepsTheQuestProgress)
{
    SetLevel({{"LevelType", 0}, {"TargetScore", 1000}});
    Resume({}, {DOT, DOT, DOT});
    Record().Score = 300;
    // Two finished levels, one won and one lost. A replay must neither append a -1 for the
    // abandoned try nor move the index.
    User().CurrentQuestLevelIndex = 2;
    User().QuestProgressMemory = {1, -1};
    Open();
    panel->Header().OnReplay();
    m_app.Step(30);
    ASSERT_EQ(Tracked("trackLevelExtraFailed").size(), 1u);
    EXPECT_EQ(Tracked("trackLevelExtraFailed").front()[1], 300);
    EXPECT_EQ(User().CurrentQuestLevelIndex, 2);
    EXPECT_EQ(User().QuestProgressMemory, (std::vector<int>{1, -1}));
    // The replay opened a new panel, so it is looked up again and the earlier pointer is not used.
    QuestModePanel* reopened = FindPanel();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Record().Score, 0) << "the level starts anew";
    // Resuming is not tracked, so the one event comes from the new start.
    EXPECT_EQ(Tracked("trackLevelExtraStarted").size(), 1u);
}

struct InterstitialCase
{
    // The value of the remote switch that governs the back and home buttons; replay does not
    // depend on it.
    int HomeSwitch;
    bool RatePromptShown;
    // Whether a request is expected for back and home, and in the next field for replay.
    bool BackAndHome;
    bool Replay;
};

TEST_F(QuestPanelTest, BackAndHomeAskForAnInterstitialOnlyWithTheSwitchAndReplayWheneverTheRatePromptWasShown)
{
    SetLevel({{"LevelType", 0}, {"TargetScore", 1000}});
    // The rate prompt, once shown, stays shown: the case without it comes first.
    for (const InterstitialCase& c : {InterstitialCase{1, false, false, false}, InterstitialCase{0, true, false, true},
             InterstitialCase{1, true, true, true}})
    {
        SetRemote({{"needShowInterstitialAtHomeButton", c.HomeSwitch}});
        if (c.RatePromptShown)
            ShowRatePrompt();
        // No interstitial is available in these tests, so each request leaves a log line with its
        // place. That line is the evidence that the panel asked.
        const auto asked = [this](const char* place) {
            return capture.Contains(LogLevel::Info, std::string("No interstitial available at ") + place);
        };
        // Drops the log of the case before, whose requests would otherwise count for this one.
        capture.Clear();
        Resume({}, {DOT, DOT, DOT});
        Open();
        panel->Header().OnBackButtonClick();
        panel->Header().OnHomeButtonClick();
        EXPECT_EQ(asked(QuestModePanelHeader::HOME_INTERSTITIAL), c.BackAndHome) << c.HomeSwitch << c.RatePromptShown;
        panel->Header().OnReplay();
        EXPECT_EQ(asked(QuestModePanelHeader::REPLAY_INTERSTITIAL), c.Replay) << c.HomeSwitch << c.RatePromptShown;
        m_app.Step(30);
        UIManager::I().HidePanel<QuestModePanel>();
        m_app.Step(30);
    }
}

// --- Figures, the board and scoring ----------------------------------------------------------------------------

struct WeightsCase
{
    const char* Name;
    // Handed to the level as it is, so it may be text that does not parse.
    const char* CustomWeights;
    bool OnlyDotsAfterThePredefinedSquare;
};

TEST_F(QuestPanelTest, ALevelsOwnWeightsDealItsRandomFiguresAndAnUnreadableListKeepsTheQuestWeights)
{
    // With the readable list the square takes one place and the other two can be nothing but dots.
    // The unreadable one is logged as an error and the quest's weights fill the tray instead.
    for (const WeightsCase& c : {WeightsCase{"dots only", R"([{"score": 100000, "weights": [{"ID": 5, "Weight": 1}]}])", true},
             WeightsCase{"not JSON", "[{score: dots", false}})
    {
        capture.Clear();
        SetLevel({{"LevelType", 0}, {"TargetScore", 1000}, {"PredefinedFigures", {{{"id", SQUARE_2}}}},
            {"UseCustomFiguresWeightsList", true}, {"CustomWeightsList", c.CustomWeights}});
        Open();
        const std::vector<int> tray = Tray();
        // At least one and not exactly one, because the quest's own weights may deal the same
        // square again.
        EXPECT_GE(std::count(tray.begin(), tray.end(), SQUARE_2), 1) << c.Name << ": the predefined figure first";
        if (c.OnlyDotsAfterThePredefinedSquare)
        {
            EXPECT_EQ(std::count(tray.begin(), tray.end(), DOT), 2) << c.Name;
        }
        EXPECT_EQ(std::count(tray.begin(), tray.end(), -1), 0) << c.Name << ": a full tray all the same";
        EXPECT_EQ(capture.Contains(LogLevel::Error, "Error while deserializing json!"), !c.OnlyDotsAfterThePredefinedSquare)
            << c.Name;
        UIManager::I().HidePanel<QuestModePanel>();
        m_app.Step(3);
        // An emptied record makes the next Open start a new level. A resumed one would keep its
        // tray, and the new weights would not be used.
        Record().Clear();
    }
}

TEST_F(QuestPanelTest, AGemClearedWithItsLineIsCountedAndFliesToItsCounter)
{
    SetLevel(BLUE_GEMS_LEVEL);
    std::vector<std::pair<int, int>> cells = RowSevenButFour();
    // Turns the cell (2, 7) into a blue gem; it still fills the row, so the drop at (4, 7) clears
    // it together with the line.
    cells[2].second = BLUE;
    Resume(cells, {LINE_4, DOT, DOT});
    Open();
    Drop(0, 4, 7);
    m_app.Step(8);
    EXPECT_EQ(Record().CollectedGems, (std::map<RectType, int>{{RectType::GemBlue, 1}}));
    EXPECT_TRUE(panel->Header().AnimationInProgress());
    ASSERT_TRUE(m_app.StepUntil([this] { return !panel->Header().AnimationInProgress(); }, 300));
    // Loaded from the save after the flight has ended, so it covers what was written and not just
    // the live record.
    EXPECT_EQ(SaveData::Load(GameLauncher::QUEST_MODE_SAVE_KEY).CollectedGems[RectType::GemBlue], 1) << "stored";
}

struct FieldSizeCase
{
    int SizeX;
    int SizeY;
    // The expected cell size. Eight cells of 120 make 960; ten columns have to share that width,
    // which gives 96 each. Smaller fields keep 120 and are not enlarged.
    float Cell;
};

TEST_F(QuestPanelTest, TheBoardFitsTheLevelsFieldWithTheClassicCellsAndShrinksThemOnlyForALargerField)
{
    for (const FieldSizeCase& c : {FieldSizeCase{6, 5, 120.0f}, FieldSizeCase{8, 8, 120.0f}, FieldSizeCase{10, 7, 96.0f}})
    {
        SetLevel({{"LevelType", 0}, {"TargetScore", 1000}, {"FieldSizeX", c.SizeX}, {"FieldSizeY", c.SizeY}});
        Open();
        m_app.Step(2);
        EXPECT_EQ(panel->FieldMatrix().SizeX(), c.SizeX);
        EXPECT_EQ(panel->FieldMatrix().SizeY(), c.SizeY);
        EXPECT_EQ(Record().Field.size(), static_cast<std::size_t>(c.SizeX * c.SizeY));
        const Vec2 grid = panel->GetNode().Find("Field/Grid")->Transform().Size();
        // The cells stay square, so the height follows from the same size: ten by seven cells of
        // 96 make 960 by 672.
        EXPECT_FLOAT_EQ(grid.x, c.Cell * static_cast<float>(c.SizeX)) << c.SizeX << " by " << c.SizeY;
        EXPECT_FLOAT_EQ(grid.y, c.Cell * static_cast<float>(c.SizeY)) << c.SizeX << " by " << c.SizeY;
        UIManager::I().HidePanel<QuestModePanel>();
        m_app.Step(3);
        Record().Clear();
    }
}

// Takes the place of the main menu and keeps the tab it was asked for.
class MenuRecorder final : public UIPanelOf<MainPanelData>
{
public:
    // Static because the panel is created through its template and the test holds no pointer to
    // it. It outlives each panel and has to be cleared between cases.
    static inline std::vector<int> Tabs;

    void Show(const std::shared_ptr<UIPanelData>& data) override
    {
        // The base class goes first, since the next line reads Data. A menu opened without data is
        // noted as -1.
        UIPanelOf<MainPanelData>::Show(data);
        Tabs.push_back(Data ? Data->ForceShowTabIndex : -1);
    }
};

struct LeaveCase
{
    const char* Name;
    // A pointer to the header's member function, so that one loop body can leave the level either
    // way.
    void (QuestModePanelHeader::*Action)();
    int Tab;
};

TEST_F(QuestPanelTest, BackOpensTheQuestMapAndHomeTheHomeTabAndTheLevelResumesLater)
{
    Resources& templates = m_app.GetEngine().Templates();
    templates.Register(std::string(UIManager::PANELS_PATH) + "FadePanel", FadePanel::Build);
    // Registered under the main panel's name, so opening the menu builds the recorder instead. It
    // has to be in place before a button is pressed.
    templates.Register(std::string(UIManager::PANELS_PATH) + "MainPanel", [](Node& parent) -> Node& {
        Node& root = parent.CreateChild("MenuRecorder");
        root.AddComponent<MenuRecorder>();
        return root;
    });
    SetLevel({{"LevelType", 0}, {"TargetScore", 1000}});
    for (const LeaveCase& c : {LeaveCase{"back", &QuestModePanelHeader::OnBackButtonClick, 3},
             LeaveCase{"home", &QuestModePanelHeader::OnHomeButtonClick, 2}})
    {
        MenuRecorder::Tabs.clear();
        Resume({}, {DOT, DOT, DOT});
        Record().Score = 40;
        Open();
        (panel->Header().*c.Action)();
        ASSERT_TRUE(m_app.StepUntil([this] { return FindPanel() == nullptr; }, 120)) << c.Name;
        // Comparing the whole list also shows that the menu was opened exactly once.
        EXPECT_EQ(MenuRecorder::Tabs, (std::vector<int>{c.Tab})) << c.Name;
        // Leaving is not giving up: the save keeps the score of 40 and no failure is tracked.
        EXPECT_EQ(SaveData::Load(GameLauncher::QUEST_MODE_SAVE_KEY).Score, 40) << c.Name << ": the level is kept";
        EXPECT_TRUE(Tracked("trackLevelExtraFailed").empty()) << c.Name;
        UIManager::I().HidePanel<MenuRecorder>();
        m_app.Step(30);
    }
}

// Four placed cells bring 4 points and two lines together bring the second entry, 19, so the score
// is 23. The record starts with a combo of 3 and the drop empties the field, the two situations in
// which an extra could creep in.
TEST_F(QuestPanelTest, ATwoLineClearScoresTheQuestTablesSecondEntryWhateverTheCombo)
{
    SetRemote({{"questModeScoreConfig", R"({"scoreForLine": [7, 19, 41]})"}});
    SetLevel({{"LevelType", 0}, {"TargetScore", 1000}});
    // Column 0 lacks rows 4 to 7 and row 7 lacks column 0: a vertical four at (0, 4) completes both.
    std::vector<std::pair<int, int>> cells;
    // Rows 0 to 3 of column 0 are the indices 0, 8, 16 and 24; the second loop adds 57 to 63 in
    // row 7. The corner (0, 7) stays free and belongs to both lines.
    for (int y = 0; y < 4; ++y)
        cells.emplace_back(y * 8, 1);
    for (int x = 1; x < 8; ++x)
        cells.emplace_back(x + 7 * 8, 2);
    Resume(cells, {COLUMN_4, DOT, DOT});
    // The last clear was in turn 4 and the current turn is 5, so the combo is still running when
    // the drop comes. It goes on to 4, and the clear is noted under turn 6.
    Record().CurrentComboNumber = 3;
    Record().LastCollapseTurn = 4;
    Record().CurrentTurn = 5;
    Open();
    Drop(0, 0, 4);
    m_app.Step(8);
    EXPECT_EQ(Record().Score, 4 + 19) << "the clear counts at once, its pop-up follows";
    // Both lines share one pending effect. The score is checked again after it has ended, since
    // the effect must not add the points a second time.
    EXPECT_EQ(panel->PendingScoreEffectsCount(), 1);
    ASSERT_TRUE(m_app.StepUntil([this] { return panel->PendingScoreEffectsCount() == 0; }, 600));
    EXPECT_EQ(Record().Score, 4 + 19) << "no combo multiplier and no clean-field bonus";
    EXPECT_EQ(Record().CurrentComboNumber, 4);
    EXPECT_EQ(Record().LastCollapseTurn, 6);
    EXPECT_TRUE(panel->FieldMatrix().IsFieldEmpty());
}

} // namespace
} // namespace bw
