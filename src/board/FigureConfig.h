#pragma once

#include "board/Vec2Int.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace bw {

// One figure shape of the catalogue. The order of the cells is significant: the i-th cell is the i-th item of a
// figure on screen and the index a saved tray entry names.
struct FigureConfig
{
    int ID = 0;
    std::vector<Vec2Int> cells;
    // -1 when the shape cannot be rotated.
    int rotatedFigureID = -1;
};

// A cell is written as {"x": 1, "y": 0}.
void from_json(const nlohmann::json& json, Vec2Int& cell);
void from_json(const nlohmann::json& json, FigureConfig& figure);

} // namespace bw
