#include "progression/QuestLevelBot.h"
#include "publisher/StandInTestSupport.h"
#include "services/ConfigLoader.h"
#include "services/GameConfig.h"

#include <gtest/gtest.h>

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
                wins += bot.Play(static_cast<std::uint64_t>(attempt + 1), MAX_DROPS).Won ? 1 : 0;
            EXPECT_GE(wins, WINS_NEEDED) << "quest " << quest.questID << ", level " << index << ": " << wins
                                         << " wins in " << ATTEMPTS << " attempts";
        }
    }
}

} // namespace
} // namespace bw
