#pragma once

#include "modes/quest/QuestLevelConfig.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace bw {

// A group of levels in play order, referred to by the quests through its id.
class QuestLevelsBundleConfig
{
public:
    int id = 0;

    std::vector<QuestLevelConfig>& Levels() { return m_levels; }
    const std::vector<QuestLevelConfig>& Levels() const { return m_levels; }

    // Read from {"id": 1, "m_levels": [{"m_data": {...}}, ...]}.
    friend void from_json(const nlohmann::json& json, QuestLevelsBundleConfig& bundle);

private:
    std::vector<QuestLevelConfig> m_levels;
};

} // namespace bw
