/*
 * Plays the quest goals on an opened screen and compares what the record holds with what the
 * header shows. Each test describes a level with SetLevel, lays out board and tray with Resume,
 * edits Record() where it needs earlier progress, and then calls Open, so the header starts from
 * that record. After that it feeds gains or cleared gems to the header and steps frames until the
 * bars, flights and popups have caught up.
 */
#include "modes/QuestTestSupport.h"

#include "engine/Node.h"
#include "modes/quest/FlyingGem.h"
#include "modes/quest/QuestModeGemGoal.h"
#include "modes/quest/QuestModeGemsGoalView.h"
#include "modes/quest/QuestModeGoalPanel.h"
#include "modes/quest/QuestModePanelHeader.h"
#include "modes/quest/QuestModeScoreGoalView.h"

#include <gtest/gtest.h>

#include <vector>

namespace bw {
namespace {

constexpr int DOT = 5;

class QuestGoalTest : public testing::QuestScreenTest
{
public:
    // Searches the popup layer anew on each call and gives null while no goal popup is there, so
    // it can serve as a wait condition and no pointer outlives the popup.
    QuestModeGoalPanel* GoalPopup() const { return layers.Popups->GetComponentInChildren<QuestModeGoalPanel>(); }

    // Lets the goal popup play out.
    void CloseGoalPopup()
    {
        // The popup has to be seen open first: waiting for null alone would succeed at once if it
        // had not appeared yet.
        ASSERT_TRUE(m_app.StepUntil([this] { return GoalPopup() != nullptr; }, 60));
        ASSERT_TRUE(m_app.StepUntil([this] { return GoalPopup() == nullptr; }, 600));
    }

    // Counts the children under FxRoot. The tests compare a count taken before with one taken
    // after, so effects already there do not matter.
    static std::size_t Bursts(const QuestModeGemGoal& goal)
    {
        return goal.GetNode().Find("FxRoot")->ChildCount();
    }
};

TEST_F(QuestGoalTest, ScoreGainsFillTheBarOneAfterAnotherAndTheShownScoreStopsAtTheGoal)
{
    SetLevel({{"LevelType", 0}, {"TargetScore", 100}});
    Resume({}, {DOT, DOT, DOT});
    Record().Score = 20;
    Open();
    QuestModeScoreGoalView& bar = panel->Header().ScoreGoalView();
    EXPECT_FLOAT_EQ(bar.BarValue(), 0.2f);

    // From 20 the gains lead to 50, 90 and 140, and the last is shown as 100. All three arrive
    // before a frame is stepped, so they have to queue.
    for (const int delta : {30, 40, 50})
        bar.OnScoreDeltaAdded(delta);
    EXPECT_TRUE(bar.IsWin());
    std::vector<int> shown = {bar.CurrentScoreValue()};
    while (bar.BarFillingInProgress())
    {
        // Notes a value only when it changes. The loop ends with the filling, so 100 has to appear
        // while the last gain is still running.
        if (shown.back() != bar.CurrentScoreValue())
            shown.push_back(bar.CurrentScoreValue());
        m_app.Step();
    }
    EXPECT_EQ(shown, (std::vector<int>{50, 90, 100})) << "one gain at a time, the last clamped at the goal";
    EXPECT_FLOAT_EQ(bar.BarValue(), 1.0f);
}

TEST_F(QuestGoalTest, ACounterAlreadyAtZeroStaysDoneAndStillBurstsWhenAGemArrives)
{
    SetLevel({{"LevelType", 1}, {"Gems", {{{"gem", 11}, {"count", 2}}, {{"gem", 12}, {"count", 1}}}},
        {"AddGemsInFigures", false}});
    Resume({}, {DOT, DOT, DOT});
    // Blue has 2 - 1 = 1 left. Green would have 1 - 4 = -3, which has to be held at 0.
    Record().CollectedGems = {{RectType::GemBlue, 1}, {RectType::GemGreen, 4}};
    Open();
    QuestModeGemsGoalView& gems = panel->Header().GemsGoalView();
    QuestModeGemGoal& blue = *gems.GetGemGoal(RectType::GemBlue);
    QuestModeGemGoal& green = *gems.GetGemGoal(RectType::GemGreen);
    EXPECT_EQ(blue.RemainingCount, 1) << "count minus the collected";
    EXPECT_EQ(green.RemainingCount, 0) << "more collected than required";
    EXPECT_TRUE(green.GetNode().Find("Completed")->ActiveSelf());

    const std::size_t before = Bursts(green);
    green.GemCollected();
    EXPECT_EQ(green.RemainingCount, 0);
    EXPECT_TRUE(green.GetNode().Find("Completed")->ActiveSelf());
    EXPECT_FALSE(green.GetNode().Find("Count")->ActiveSelf());
    EXPECT_EQ(Bursts(green), before + 1);

    blue.GemCollected();
    EXPECT_EQ(blue.RemainingCount, 0);
    EXPECT_TRUE(blue.GetNode().Find("Completed")->ActiveSelf());
}

TEST_F(QuestGoalTest, AClearedGemFliesToItsCounterWhichCountsDownOnArrival)
{
    SetLevel({{"LevelType", 1}, {"Gems", {{{"gem", 11}, {"count", 2}}}}, {"AddGemsInFigures", false}});
    Resume({}, {DOT, DOT, DOT});
    Open();
    CloseGoalPopup();
    QuestModeGemGoal& blue = *panel->Header().GemsGoalView().GetGemGoal(RectType::GemBlue);
    // The cell's world position is where the flight starts. The call changes the record
    // immediately, while RemainingCount drops from 2 to 1 on landing.
    panel->Header().OnSlotCollapsed(RectType::GemBlue, panel->FieldMatrix()(3, 3)->Transform().WorldPosition());
    EXPECT_EQ(Record().CollectedGems[RectType::GemBlue], 1) << "the record counts at once";
    EXPECT_TRUE(panel->Header().AnimationInProgress());
    EXPECT_EQ(blue.RemainingCount, 2) << "the counter waits for the gem";
    ASSERT_TRUE(m_app.StepUntil([this] { return !panel->Header().AnimationInProgress(); }, 300));
    EXPECT_EQ(blue.RemainingCount, 1);
}

TEST_F(QuestGoalTest, TheGemsPopupClosesWhenItsLastStaggeredFlightArrives)
{
    SetLevel({{"LevelType", 1},
        {"Gems", {{{"gem", 11}, {"count", 2}}, {{"gem", 12}, {"count", 1}}, {{"gem", 15}, {"count", 3}}}},
        {"AddGemsInFigures", false}});
    Resume({}, {DOT, DOT, DOT});
    Open();
    ASSERT_TRUE(m_app.StepUntil([this] { return GoalPopup() != nullptr; }, 60));
    QuestModeGemsGoalView& gems = panel->Header().GemsGoalView();
    std::vector<QuestModeGemGoal*> goals = {gems.GetGemGoal(RectType::GemBlue), gems.GetGemGoal(RectType::GemGreen),
        gems.GetGemGoal(RectType::GemRed)};
    std::vector<std::size_t> before;
    for (QuestModeGemGoal* goal : goals)
        before.push_back(Bursts(*goal));

    std::vector<FlyingGem*> flights;
    std::size_t mostFlights = 0;
    // Samples the flights under the popup in every frame until it closes; the assertion bounds the
    // loop should it stay open.
    for (int frame = 0; GoalPopup() != nullptr; ++frame)
    {
        ASSERT_LT(frame, 600) << "the popup closes";
        flights.clear();
        GoalPopup()->GetNode().GetComponentsInChildren(flights);
        mostFlights = std::max(mostFlights, flights.size());
        m_app.Step();
    }
    // The peak is 3 although the starts are staggered, so in some frame all three gems are under
    // the popup together.
    EXPECT_EQ(mostFlights, 3u);
    for (std::size_t i = 0; i < goals.size(); ++i)
        EXPECT_EQ(Bursts(*goals[i]), before[i] + 1) << "every flight arrived before the popup closed";
}

TEST_F(QuestGoalTest, TheScorePopupFliesTheTargetToTheHeaderMarker)
{
    SetLevel({{"LevelType", 0}, {"TargetScore", 250}});
    Resume({}, {DOT, DOT, DOT});
    Open();
    Node& marker = panel->Header().ScoreGoalView().GoalTransform().GetNode();
    EXPECT_FALSE(marker.ActiveSelf()) << "hidden until the target arrives";
    CloseGoalPopup();
    EXPECT_TRUE(marker.ActiveSelf());
}

} // namespace
} // namespace bw
