#pragma once

#include <nlohmann/json_fwd.hpp>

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
    // One entry per cell of the picture grid: a colour ID above 0 is a tile, 0 or less a cell without one.
    std::vector<int> tiles;

    int LevelsCount() const { return m_levelsCount; }

    // Read from {"questID": 1, "questDuration": 8640, "levelsBundleID": 1, "m_levelsCount": 3, "tiles": [...]}.
    friend void from_json(const nlohmann::json& json, QuestConfig& quest);

private:
    int m_levelsCount = 0;
};

} // namespace bw
