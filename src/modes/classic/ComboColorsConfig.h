#pragma once

#include "engine/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <vector>

namespace bw {

// The colours of the combo display, set at design time; read from {"colors": [{"r": 1, "g": 0.8, "b": 0.2}, ...]}
// with at least one colour.
struct ComboColorsConfig
{
    std::vector<Color> colors;

    // Combo 2 takes the second colour, and so on round the list; none while the list is empty.
    std::optional<Color> ForCombo(int comboNumber) const;
};

void from_json(const nlohmann::json& json, ComboColorsConfig& config);

} // namespace bw
