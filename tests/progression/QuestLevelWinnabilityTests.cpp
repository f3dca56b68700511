#include "progression/QuestLevelBot.h"
#include "publisher/StandInTestSupport.h"
#include "services/ConfigJson.h"
#include "services/ConfigLoader.h"
#include "services/GameConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace bw {
namespace {

std::filesystem::path ShippedAssets()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

class QuestLevelWinnabilityTest : public testing::StandInTest
{
protected:
    QuestLevelWinnabilityTest()
    {
        if (m_config)
            m_config->Initialize();
    }

    std::unique_ptr<GameConfig> m_config = ConfigLoader::Load(ShippedAssets());
};

// The greedy bot plays worse than a player (no revives, no look-ahead, plain random figures where the game deals
// fitting ones), so a level it wins often enough is one a player can win.
TEST_F(QuestLevelWinnabilityTest, EveryShippedLevelIsWonByAGreedyBotInABoundedNumberOfAttempts)
{
    constexpr int ATTEMPTS = 12;
    constexpr int WINS_NEEDED = 4;
    constexpr int MAX_DROPS = 400;
    ASSERT_NE(m_config, nullptr);
    for (const QuestConfig& quest : m_config->questsList.quests)
    {
        for (int index = 0; index < quest.LevelsCount(); ++index)
        {
            const QuestLevelConfig* level = m_config->questsList.GetQuestLevel(quest.questID, index);
            ASSERT_NE(level, nullptr);
            testing::QuestLevelBot bot(*m_config, *level);
            int wins = 0;
            for (int attempt = 0; attempt < ATTEMPTS; ++attempt)
                wins += bot.Play(static_cast<std::uint64_t>(attempt + 1), MAX_DROPS) ? 1 : 0;
            EXPECT_GE(wins, WINS_NEEDED) << "quest " << quest.questID << ", level " << index << ": " << wins
                                         << " wins in " << ATTEMPTS << " attempts";
        }
    }
}

// The check has teeth: a goal out of reach is never met, and a goal a few placements away always is.
TEST_F(QuestLevelWinnabilityTest, TheBotWinsOnlyWhatCanBeWon)
{
    struct Case
    {
        const char* Name;
        const char* Level;
        bool Winnable;
    };
    const Case cases[] = {
        {"a score beyond any game", R"({"m_data": {"LevelType": 0, "TargetScore": 100000}})", false},
        {"a gem that never arrives",
            R"({"m_data": {"LevelType": 1, "Gems": [{"gem": 12, "count": 1}], "AddGemsInFigures": false}})", false},
        {"a few placements", R"({"m_data": {"LevelType": 0, "TargetScore": 12}})", true},
        {"every figure brings a gem",
            R"({"m_data": {"LevelType": 1, "Gems": [{"gem": 12, "count": 2}], "AddGemInFigureChance": 100}})", true},
    };
    ASSERT_NE(m_config, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        auto level = ReadValue<QuestLevelConfig>(nlohmann::json::parse(c.Level));
        level.SetMultipliers(100, 100);
        testing::QuestLevelBot bot(*m_config, level);
        for (std::uint64_t seed = 1; seed <= 3; ++seed)
            EXPECT_EQ(bot.Play(seed, 400), c.Winnable);
    }
}

} // namespace
} // namespace bw
