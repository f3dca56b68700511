#include "board/WeightsGroup.h"

#include "services/ConfigJson.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace bw {

const WeightsGroup* WeightsGroup::ForScore(const std::vector<WeightsGroup>& groups, int currentScore)
{
    if (groups.empty())
        return nullptr;
    const auto found = std::find_if(
        groups.begin(), groups.end(), [currentScore](const WeightsGroup& group) { return group.score > currentScore; });
    return found == groups.end() ? &groups.back() : &*found;
}

void from_json(const nlohmann::json& json, FigureWeight& weight)
{
    ReadField(json, "ID", weight.ID);
    ReadField(json, "Weight", weight.Weight);
}

void from_json(const nlohmann::json& json, WeightsGroup& group)
{
    ReadField(json, "score", group.score);
    ReadField(json, "weights", group.weights);
    // The generators add a group's weights up as an int (a weight of 0 or less never draws): bounding the sums of
    // the positive and of the negative weights bounds every partial sum.
    std::int64_t positive = 0;
    std::int64_t negative = 0;
    for (const FigureWeight& entry : group.weights)
        (entry.Weight > 0 ? positive : negative) += entry.Weight;
    if (positive > std::numeric_limits<int>::max() || negative < std::numeric_limits<int>::min())
        throw JsonReadError("weights", "the weights add up beyond the range of an int");
}

} // namespace bw
