#pragma once

#include "board/RectType.h"

#include <nlohmann/json_fwd.hpp>

namespace bw {

// One tray position of a saved game. The member names are the stored names.
struct FigureSave
{
    // Figure identifier; -1 for an empty position.
    int id = -1;
    // RectType of the figure's colour; -1 for an empty position.
    int color = -1;
    // The one cell of the figure that holds a gem or special item instead of the colour; -1 when none.
    int changedItemIndex = -1;
    RectType changedItemType = RectType::OrdinaryBlue;

    bool operator==(const FigureSave&) const = default;
};

// Stored as {"id":..,"color":..,"changedItemIndex":..,"changedItemType":<number>}; absent members keep their
// new values. Reading throws JsonReadError for a member of the wrong type.
void to_json(nlohmann::json& json, const FigureSave& figure);
void from_json(const nlohmann::json& json, FigureSave& figure);

} // namespace bw
