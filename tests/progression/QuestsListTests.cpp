/*
 * Checks which quest follows the passed ones, how quests and levels are looked up, and what the
 * end of a level does to the user's progress. The base fixture reads four small quests from JSON
 * into a bare configuration, and the tests then set the user's history and compare the answers.
 * The level-end tests add a current quest and a filled memory of outcomes, and search the tracked
 * events for the report of a finished quest.
 */
#include "engine/Log.h"
#include "persistence/UserData.h"
#include "progression/QuestProgress.h"
#include "progression/QuestsList.h"
#include "publisher/StandInTestSupport.h"
#include "services/ConfigJson.h"
#include "services/GameConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace bw {
namespace {

// Quests 10, 20, 30 and 40 in this order, each of 24 levels in its own bundle of three levels (the lookups only
// need a bundle; the succession only reads the levels count).
nlohmann::json FourQuests()
{
    nlohmann::json quests = nlohmann::json::array();
    nlohmann::json bundles = nlohmann::json::array();
    for (const int id : {10, 20, 30, 40})
    {
        quests.push_back({{"questID", id}, {"levelsBundleID", id}, {"m_levelsCount", 24}});
        // The bundle shares its quest's ID and the first level's target score repeats it, so a
        // lookup that lands in the wrong bundle shows by its number.
        bundles.push_back({{"id", id}, {"m_levels", nlohmann::json::array({{{"m_data", {{"TargetScore", id}}}},
                                                        {{"m_data", nlohmann::json::object()}},
                                                        {{"m_data", nlohmann::json::object()}}})}});
    }
    return {{"quests", quests}, {"levelBundles", bundles}};
}

class QuestsListTest : public testing::StandInTest
{
protected:
    QuestsListTest()
    {
        ReadValue(FourQuests(), m_config.questsList);
        m_config.questsList.Initialize();
        m_config.questDifficultyProgressConfig.Initialize("");
    }

    const QuestsList& List() const { return m_config.questsList; }

    GameConfig m_config;
    UserData m_user;
};

TEST_F(QuestsListTest, TheNextQuestPrefersUnstartedThenUnfinishedThenTheNextInOrder)
{
    // Level indices start at 0, so a best level of 23 means that a quest of 24 levels is finished.
    constexpr int LAST_LEVEL = 23;
    struct Case
    {
        const char* Name;
        std::vector<int> Passed;
        std::map<int, int> MaxLevels;
        int Expected;
    };
    // A quest without an entry in MaxLevels is unstarted, and one with an entry below 23 is
    // unfinished. In the fifth row quest 20 follows 10 directly but has reached level 5, so 30,
    // which has no entry, is chosen. In the seventh row 20 has no entry either, yet it was just
    // passed and is left out.
    const Case cases[] = {
        {"first launch: the first quest", {}, {}, 10},
        {"an unstarted quest after the passed one", {20}, {{10, LAST_LEVEL}, {30, LAST_LEVEL}}, 40},
        {"an unfinished quest after the passed one", {20}, {{10, LAST_LEVEL}, {30, LAST_LEVEL}, {40, 2}}, 40},
        {"everything finished: the next in order", {20}, {{10, LAST_LEVEL}, {20, LAST_LEVEL}, {30, LAST_LEVEL},
            {40, LAST_LEVEL}}, 30},
        {"unstarted beats unfinished, even later in order", {10}, {{10, LAST_LEVEL}, {20, 5}}, 30},
        {"the last in order with everything finished: the first", {10, 40}, {{10, LAST_LEVEL}, {20, LAST_LEVEL},
            {30, LAST_LEVEL}, {40, LAST_LEVEL}}, 10},
        {"the passed quest itself never qualifies", {20}, {{10, LAST_LEVEL}, {30, LAST_LEVEL}, {40, LAST_LEVEL}}, 30},
        {"a removed ID is skipped and the entry before it decides", {30, 99}, {{10, LAST_LEVEL}, {20, LAST_LEVEL},
            {30, LAST_LEVEL}, {40, LAST_LEVEL}}, 40},
        {"only removed IDs: the first quest", {98, 99}, {{10, LAST_LEVEL}}, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        m_user.PassedQuests = c.Passed;
        m_user.QuestMaxLevels = c.MaxLevels;
        EXPECT_EQ(List().GetNextQuest(m_user).questID, c.Expected);
    }
}

TEST_F(QuestsListTest, LookupsMissWithoutGuessing)
{
    // Stands before the good lookups, so the count of zero after them shows that a hit logs no
    // error.
    LogCapture capture;
    EXPECT_EQ(List().GetByID(30)->questID, 30);
    EXPECT_EQ(List().GetQuestLevel(30, 0)->Data().TargetScore, 30);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);

    EXPECT_EQ(List().GetByID(99), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "There is no quest with id = 99"));
    EXPECT_EQ(List().GetQuestLevel(99, 0), nullptr);
    // The bundle holds levels 0 to 2 although the quest claims 24, so the bundle sets the limit
    // here.
    EXPECT_EQ(List().GetQuestLevel(30, 3), nullptr) << "past the bundle's levels";
    EXPECT_EQ(List().GetQuestLevel(30, -1), nullptr);

    // Here the quest itself is found and only its bundle 6 is absent, so the lookup has to fail at
    // its second step.
    QuestsList withoutBundle;
    ReadValue(nlohmann::json::parse(R"({"quests": [{"questID": 5, "levelsBundleID": 6, "m_levelsCount": 1}]})"),
        withoutBundle);
    withoutBundle.Initialize();
    EXPECT_EQ(withoutBundle.GetQuestLevel(5, 0), nullptr);
}

class QuestLevelEndTest : public QuestsListTest
{
protected:
    QuestLevelEndTest()
    {
        m_user.CurrentQuestID = 20;
        // Outcomes stand newest first, 1 for a win and -1 for a loss. Five are already there, so
        // the next one pushes the oldest out.
        m_user.QuestProgressMemory = {1, 1, -1, 1, 1};
    }

    // Searches the dumped text of the arguments, so the event name is found wherever it stands in
    // them.
    int FinishedTracks() const
    {
        int count = 0;
        for (const nlohmann::json& line : TrackedLines())
            count += line["args"].dump().find("quest_finished") != std::string::npos ? 1 : 0;
        return count;
    }
};

TEST_F(QuestLevelEndTest, AWinRaisesTheBestLevelAndMovesToTheNextLevel)
{
    // Winning level 1 stores 1 as the best level and moves the index on to 2. The memory 1, 1, -1,
    // 1, 1 gets a 1 in front and loses its last entry.
    m_user.CurrentQuestLevelIndex = 1;

    QuestProgress::ApplyLevelEnd(m_user, m_config, true);

    EXPECT_EQ(m_user.CurrentQuestLevelIndex, 2);
    EXPECT_EQ(m_user.QuestMaxLevels, (std::map<int, int>{{20, 1}}));
    EXPECT_EQ(m_user.QuestProgressMemory, (std::vector<int>{1, 1, 1, -1, 1})) << "newest first, five kept";
    EXPECT_EQ(FinishedTracks(), 0);
}

TEST_F(QuestLevelEndTest, AReplayedQuestKeepsItsHigherBestLevel)
{
    // The win is on level 0, which is below the stored 2, so the index moves on but the best level
    // must not drop.
    m_user.QuestMaxLevels = {{20, 2}};

    QuestProgress::ApplyLevelEnd(m_user, m_config, true);

    EXPECT_EQ(m_user.CurrentQuestLevelIndex, 1);
    EXPECT_EQ(m_user.QuestMaxLevels.at(20), 2);
}

TEST_F(QuestLevelEndTest, WinningTheLastLevelTracksTheQuestAsFinished)
{
    // Index 2 is the last of the bundle's three levels. The quest's count of 24 does not delay the
    // report, and the index ends at 3, one past the last level.
    m_user.CurrentQuestLevelIndex = 2;

    QuestProgress::ApplyLevelEnd(m_user, m_config, true);

    EXPECT_EQ(m_user.CurrentQuestLevelIndex, 3);
    EXPECT_EQ(m_user.QuestMaxLevels.at(20), 2);
    EXPECT_EQ(FinishedTracks(), 1);
}

TEST_F(QuestLevelEndTest, ALossOnlyRecordsTheOutcome)
{
    // Uses the last level on purpose: a loss there must neither report the quest as finished nor
    // raise the best level from 1 to 2.
    m_user.CurrentQuestLevelIndex = 2;
    m_user.QuestMaxLevels = {{20, 1}};

    QuestProgress::ApplyLevelEnd(m_user, m_config, false);

    EXPECT_EQ(m_user.CurrentQuestLevelIndex, 2);
    EXPECT_EQ(m_user.QuestMaxLevels, (std::map<int, int>{{20, 1}}));
    EXPECT_EQ(m_user.QuestProgressMemory, (std::vector<int>{-1, 1, 1, -1, 1}));
    EXPECT_EQ(FinishedTracks(), 0);
}

} // namespace
} // namespace bw
