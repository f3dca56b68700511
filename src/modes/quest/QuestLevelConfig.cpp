#include "modes/quest/QuestLevelConfig.h"

#include "engine/Log.h"
#include "services/ConfigJson.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace bw {

namespace {

constexpr int UNCHANGED_PERCENT = 100;

// A negative percentage would turn every goal into one that is met before the first move.
int ValidPercent(int percent)
{
    if (percent >= 0)
        return percent;
    Log::Error("Quest goal multiplier {0} is negative, the authored goals stay", percent);
    return UNCHANGED_PERCENT;
}

// Scaled in single precision and rounded half to even, so that authored goals land on the same numbers on every
// device. The product is formed in 64 bits and the result clamped, so extreme remote percentages cannot overflow.
int ScaleGoal(int goal, int percent)
{
    if (percent == UNCHANGED_PERCENT)
        return goal;
    const auto product = static_cast<float>(static_cast<std::int64_t>(percent) * goal);
    const float scaled = std::nearbyint(product * 0.01f);
    constexpr auto LOWEST = static_cast<float>(std::numeric_limits<int>::min());
    constexpr auto HIGHEST = static_cast<float>(std::numeric_limits<int>::max());
    if (scaled <= LOWEST)
        return std::numeric_limits<int>::min();
    if (scaled >= HIGHEST)
        return std::numeric_limits<int>::max();
    return static_cast<int>(scaled);
}

} // namespace

void QuestLevelConfig::SetMultipliers(int scoreMultiplier, int gemsMultiplier)
{
    const QuestLevelData& data = Data();
    if (data.LevelType == QuestLevelType::Score)
    {
        m_targetScore = ScaleGoal(data.TargetScore, ValidPercent(scoreMultiplier));
    }
    else if (data.LevelType == QuestLevelType::Gems && !m_gems)
    {
        const int percent = ValidPercent(gemsMultiplier);
        m_gems = data.Gems;
        for (QuestLevelData::GemCount& gemCount : *m_gems)
            gemCount.count = ScaleGoal(gemCount.count, percent);
    }
}

void from_json(const nlohmann::json& json, QuestLevelConfig& config)
{
    ReadField(json, "m_data", config.m_data);
}

} // namespace bw
