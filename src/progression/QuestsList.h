#pragma once

#include "modes/quest/QuestConfig.h"
#include "modes/quest/QuestLevelsBundleConfig.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace bw {

// Every quest in succession order and every level bundle.
class QuestsList
{
public:
    std::vector<QuestConfig> quests;
    std::vector<QuestLevelsBundleConfig> levelBundles;

    // Run once at start: scales the goals of every level by the remote multipliers and builds the succession order.
    void Initialize();

    // The remote multipliers, read at every call; the goals were scaled with the values in force at start.
    int ScoreMultiplier() const;
    int GemsMultiplier() const;

    // Read from {"quests": [...], "levelBundles": [...]}.
    friend void from_json(const nlohmann::json& json, QuestsList& list);

private:
    std::vector<int> m_currentQuestsOrder;
};

} // namespace bw
