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

// A weight table that applies while the current score is below `score`. Lists of groups rise by `score`.
struct WeightsGroup
{
    int score = 100;
    std::vector<FigureWeight> weights;

    bool operator==(const WeightsGroup&) const = default;

    // The first group whose score is above the given score; the last group once the score has passed them all;
    // none for an empty list.
    static const WeightsGroup* ForScore(const std::vector<WeightsGroup>& groups, int currentScore);
};

// Read from {"ID": 7, "Weight": 3}.
void from_json(const nlohmann::json& json, FigureWeight& weight);
// Read from {"score": 300, "weights": [...]}; a group without a score keeps 100.
void from_json(const nlohmann::json& json, WeightsGroup& group);

} // namespace bw
