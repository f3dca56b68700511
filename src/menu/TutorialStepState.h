#pragma once

#include "board/Vec2Int.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace bw {

// One step of the first-run tutorial: a prepared field, the one figure the player gets and the cells it must cover.
struct TutorialStepState
{
    // The whole field in the save-record layout: cell (x, y) at index x + y * width, a RectType number or -1.
    std::vector<int> field;
    // The figure's shape identifier in the catalogue.
    int figure = 0;
    // The field cells the figure must cover; the only slots that take the drop.
    std::vector<Vec2Int> targetPositions;
};

// Read from {"field": [...], "figure": 2, "targetPositions": [{"x": 3, "y": 7}, ...]}.
void from_json(const nlohmann::json& json, TutorialStepState& step);

} // namespace bw
