#pragma once

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace bw {

// The relative weight with which a shape is drawn.
struct FigureWeight
{
    int ID = 0;
    int Weight = 0;

    constexpr bool operator==(const FigureWeight&) const = default;
};

// A weight table that applies while the current score is below `score`.
struct WeightsGroup
{
    int score = 100;
    std::vector<FigureWeight> weights;

    bool operator==(const WeightsGroup&) const = default;
};

void from_json(const nlohmann::json& json, FigureWeight& weight);
void from_json(const nlohmann::json& json, WeightsGroup& group);

} // namespace bw
