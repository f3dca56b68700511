/*
 * Drives the menu screen through the life of the current quest: the first one, its replacement on
 * request or when its time runs out, and the countdown text shown meanwhile. Opening the menu is
 * what starts the first quest or replaces one that has expired, so tests that need a given quest
 * set it before ShowMenu. The clock and the frames move apart from each other: a test advances now
 * and then steps the app so that the countdown can notice. The last two tests put tables of
 * remaining times straight into the widget's static functions.
 */
#include "menu/MenuTestSupport.h"

#include "persistence/PackedDateTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace bw {
namespace {

using namespace std::chrono_literals;
using testing::MenuScreenTest;

using CurrentQuestTest = MenuScreenTest;

// Works on a copy, so the user's own order stays as it was. The tests compare through it because
// they check which cells are present, not how they are ordered.
std::vector<int> Sorted(std::vector<int> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

TEST_F(CurrentQuestTest, TheFirstMenuStartsTheFirstQuestWithNothingPassed)
{
    // Puts something into the saved level first, so that the IsClear check below cannot pass
    // merely because nothing was ever stored.
    GameLauncher::QuestModeSaveData().SizeX = 8;
    GameLauncher::QuestModeSaveData().SizeY = 8;

    ShowMenu();

    const UserData& user = User();
    EXPECT_EQ(user.CurrentQuestID, 10);
    EXPECT_TRUE(user.PassedQuests.empty());
    EXPECT_EQ(user.CurrentQuestLevelIndex, 0);
    EXPECT_EQ(user.QuestMapLastProcessedLevelIndex, 0);
    EXPECT_EQ(user.CurrentQuestExpireTime(), now + 60min);
    EXPECT_EQ(user.LastQuestStartTimes.at(10), PackedDateTime::Pack(now));
    EXPECT_EQ(user.MaxLevelOnStartQuest, 0);
    EXPECT_EQ(Sorted(user.QuestCellsOrder), (std::vector<int>{1, 8, 35})) << "every positive tile, none else";
    EXPECT_TRUE(GameLauncher::QuestModeSaveData().IsClear());
    // Reads the user back from storage, which fails if the new quest was set in memory but not
    // saved.
    const std::unique_ptr<UserData> stored = UserData::FromJson(Secure().GetString(UserData::KEY));
    EXPECT_EQ(stored->CurrentQuestID, 10);
    EXPECT_TRUE(Widget().IsCountingDown());
}

TEST_F(CurrentQuestTest, ANewQuestAppendsTheOldOneAndRemembersItsBestLevel)
{
    ShowMenu();
    UserData& user = User();
    user.CurrentQuestLevelIndex = 2;
    user.QuestMapLastProcessedLevelIndex = 2;
    user.AddTimeToQuestCount = 4;
    // The entry for 20 is where the 1 expected in MaxLevelOnStartQuest comes from.
    user.QuestMaxLevels = {{10, 2}, {20, 1}};
    GameLauncher::QuestModeSaveData().SizeX = 8;
    GameLauncher::QuestModeSaveData().SizeY = 8;
    int raised = 0;
    Disposable subscription = user.EventNewQuestStarted.Subscribe([&raised] { ++raised; });

    Widget().StartNewQuest(user);

    EXPECT_EQ(user.PassedQuests, (std::vector<int>{10}));
    EXPECT_EQ(user.CurrentQuestID, 20) << "the unfinished quest after 10";
    EXPECT_EQ(user.MaxLevelOnStartQuest, 1) << "a quest started again keeps its best level";
    EXPECT_EQ(user.CurrentQuestLevelIndex, 0);
    EXPECT_EQ(user.QuestMapLastProcessedLevelIndex, 0);
    EXPECT_EQ(user.AddTimeToQuestCount, 0);
    EXPECT_EQ(user.CurrentQuestExpireTime(), now + 120min);
    EXPECT_EQ(Sorted(user.QuestCellsOrder), (std::vector<int>{30, 31, 32, 33}));
    EXPECT_TRUE(GameLauncher::QuestModeSaveData().IsClear()) << "a level of the old quest is dropped";
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(UserData::FromJson(Secure().GetString(UserData::KEY))->PassedQuests, (std::vector<int>{10}));
}

TEST_F(CurrentQuestTest, AQuestThatRanOutWhileAwayGivesWayToTheNextOneWhenTheMenuOpens)
{
    // The quest ended a second before the menu exists, so the change has to come from opening the
    // menu and not from a countdown tick.
    SetCurrentQuest(10, -1s);
    User().CurrentQuestLevelIndex = 1;

    ShowMenu();

    EXPECT_EQ(User().PassedQuests, (std::vector<int>{10}));
    EXPECT_EQ(User().CurrentQuestID, 20);
    EXPECT_EQ(User().CurrentQuestLevelIndex, 0);
}

TEST_F(CurrentQuestTest, TheCountdownRollsOverWhileTheMenuIsUp)
{
    SetCurrentQuest(10, 2s);
    ShowMenu();
    ASSERT_EQ(User().CurrentQuestID, 10);

    now += 3s;
    StepSeconds(1.0f);

    EXPECT_EQ(User().CurrentQuestID, 20);
    EXPECT_EQ(User().PassedQuests, (std::vector<int>{10}));
    EXPECT_TRUE(Widget().IsCountingDown()) << "the new quest counts down in turn";
}

TEST_F(CurrentQuestTest, UnderAnHourTheTimersRefreshEveryHalfSecond)
{
    SetCurrentQuest(10, 59min + 59s);
    ShowMenu();
    const Text& timer = *MenuNode("Pages/HomeSubpanel/CurrentQuestWidget/Timer").GetComponent<Text>();
    EXPECT_EQ(timer.Value, "59m 59s");

    now += 1s;
    // Only 0.25 s of the half-second wait has run, so the old text stays although the clock is a
    // second further. Another 0.3 s makes 0.55 s in total, and the text is then rebuilt from the
    // clock.
    StepSeconds(0.25f);
    EXPECT_EQ(timer.Value, "59m 59s");
    StepSeconds(0.3f);
    EXPECT_EQ(timer.Value, "59m 58s");
    EXPECT_EQ(MenuNode("Pages/QuestSubpanel/Timer").GetComponent<Text>()->Value, "59m 58s") << "every timer";
}

TEST_F(CurrentQuestTest, WithADayAndNoMinutesLeftTheTimersRefreshEveryFrame)
{
    // 24h splits into one day and zero minutes, which gives a wait of zero, so a single frame must
    // be enough to change the text.
    SetCurrentQuest(10, 24h);
    ShowMenu();
    const Text& timer = *MenuNode("Pages/HomeSubpanel/CurrentQuestWidget/Timer").GetComponent<Text>();
    EXPECT_EQ(timer.Value, "1d");

    now += 1s;
    m_app.Step(1);

    EXPECT_EQ(timer.Value, "23h 59m");
}

TEST_F(CurrentQuestTest, OpeningALevelStopsTheCountdown)
{
    SetCurrentQuest(10, 30min);
    ShowMenu();
    ASSERT_TRUE(Widget().IsCountingDown());
    Widget().OnStartPlayQuestLevel();
    EXPECT_FALSE(Widget().IsCountingDown());
}

// One row of the wait table: the time left and the seconds until the next refresh, empty once the
// countdown is over.
struct WaitCase
{
    std::chrono::seconds Remaining;
    std::optional<double> Wait;
};

TEST(CountdownTest, TheWaitFollowsTheLargestComponentLeft)
{
    // In the second row 7 minutes remain beside the day, so the wait is 7 * 60 = 420 s and the 5 s
    // play no part.
    const WaitCase cases[] = {
        {24h, 0.0},                  // a day and no minutes: every frame until the minutes change
        {24h + 7min + 5s, 420.0},    // a day or more: the minutes, in seconds
        {2h + 40s, 40.0},            // an hour or more: the seconds
        {1h, 0.0},
        {59min + 59s, 0.5},
        {1s, 0.5},
        {0s, std::nullopt},          // over
        {-30s, std::nullopt},
    };
    for (const WaitCase& c : cases)
        EXPECT_EQ(CurrentQuestWidget::CountdownWait(c.Remaining), c.Wait) << c.Remaining.count() << " s";
}

class RemainingTimeTextTest : public MenuScreenTest
{
};

// A second unit that is zero is left out and not replaced by a smaller one: 48h + 30min gives
// "2d", not "2d 30m". Negative times read as "0s".
TEST_F(RemainingTimeTextTest, TwoLeadingComponentsWithTheirSuffixes)
{
    const std::pair<std::chrono::seconds, std::string> cases[] = {
        {48h + 5h + 30min, "2d 5h"},
        {48h + 30min, "2d"},
        {45s, "45s"},
        {0s, "0s"},
        {3h + 10s, "3h"},
        {5min + 7s, "5m 7s"},
        {-5s, "0s"},
    };
    for (const auto& [remaining, text] : cases)
        EXPECT_EQ(CurrentQuestWidget::RemainingTimeText(remaining), text) << remaining.count() << " s";
}

} // namespace
} // namespace bw
