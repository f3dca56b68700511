#include "board/WeightsGroup.h"

#include "services/ConfigJson.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>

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
    if (weight.Weight < 0)
        throw JsonReadError("Weight", "expected 0 or more");
}

void from_json(const nlohmann::json& json, WeightsGroup& group)
{
    ReadField(json, "score", group.score);
    ReadField(json, "weights", group.weights);
    // The generators draw from the sum of a group's weights as an int.
    const std::int64_t total = std::accumulate(group.weights.begin(), group.weights.end(), std::int64_t{0},
        [](std::int64_t sum, const FigureWeight& entry) { return sum + entry.Weight; });
    if (total > std::numeric_limits<int>::max())
        throw JsonReadError("weights", "the weights add up to more than 2147483647");
}

} // namespace bw
