#pragma once

#include <nlohmann/json_fwd.hpp>

namespace bw {

// A figure named by its catalogue identifier in a configuration list.
struct PredefinedFigure
{
    int id = 0;

    constexpr bool operator==(const PredefinedFigure&) const = default;
};

// Read from {"id": 5}.
void from_json(const nlohmann::json& json, PredefinedFigure& figure);

} // namespace bw
