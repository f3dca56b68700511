#pragma once

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <vector>

namespace bw {

// One quest: its duration, the bundle that holds its levels and its picture as a grid of tiles.
class QuestConfig
{
public:
    int questID = 0;
    // Minutes; 8640 are six days.
    int questDuration = 8640;
    int levelsBundleID = 0;
    // One entry per cell of the picture grid: a colour ID above 0 is a tile, 0 or less a cell without one. Each won
    // level reveals one tile, so there are at least LevelsCount tiles.
    std::vector<int> tiles;

    // The bundle holds at least this many levels.
    int LevelsCount() const { return m_levelsCount; }

    // The override when one is set (above 0), else the authored duration.
    int QuestDurationMinutes() const { return m_overrideDuration > 0 ? m_overrideDuration : questDuration; }
    std::chrono::minutes DurationAsTimeSpan() const { return std::chrono::minutes(QuestDurationMinutes()); }
    // Minutes; 0 or less removes the override.
    void SetOverrideDuration(int duration) { m_overrideDuration = duration; }

    // Read from {"questID": 1, "questDuration": 8640, "levelsBundleID": 1, "m_levelsCount": 3, "tiles": [...],
    // "m_overrideDuration": -1}.
    friend void from_json(const nlohmann::json& json, QuestConfig& quest);
    // Cuts a quest that is longer than its bundle.
    friend class QuestsListValidator;

private:
    int m_levelsCount = 0;
    int m_overrideDuration = -1;
};

} // namespace bw
