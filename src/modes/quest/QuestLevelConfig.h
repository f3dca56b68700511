#pragma once

#include "modes/quest/QuestLevelData.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <utility>
#include <vector>

namespace bw {

// One quest level as a configuration asset, with its goals scaled by the remote multipliers. Every consumer of the
// goals reads TargetScore and Gems here, never the authored values inside Data.
class QuestLevelConfig
{
public:
    const QuestLevelData& Data() const { return m_overrideData ? *m_overrideData : m_data; }
    // Does not recompute the scaled goals.
    void SetOverrideData(QuestLevelData overrideData) { m_overrideData = std::move(overrideData); }

    // The score goal after scaling; 0 until SetMultipliers has run.
    int TargetScore() const { return m_targetScore; }
    // The gem goals after scaling; none until SetMultipliers has run for a gem level.
    const std::optional<std::vector<QuestLevelData::GemCount>>& Gems() const { return m_gems; }

    // Multipliers are percentages (100 keeps the authored goals). Gem goals are scaled once: a later call keeps them.
    // A negative percentage is logged and keeps the authored goals.
    void SetMultipliers(int scoreMultiplier, int gemsMultiplier);

    // Read from {"m_data": {...}}.
    friend void from_json(const nlohmann::json& json, QuestLevelConfig& config);
    // Repairs authoring errors in the authored record before the goals are scaled.
    friend class QuestsListValidator;

private:
    QuestLevelData m_data;
    std::optional<QuestLevelData> m_overrideData;
    int m_targetScore = 0;
    std::optional<std::vector<QuestLevelData::GemCount>> m_gems;
};

} // namespace bw
