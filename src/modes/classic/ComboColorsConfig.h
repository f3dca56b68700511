#pragma once

#include "engine/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace bw {

// The colours of the combo display, set at design time.
struct ComboColorsConfig
{
    std::vector<Color> colors;
};

void from_json(const nlohmann::json& json, ComboColorsConfig& config);

} // namespace bw
