#include "board/WeightsGroup.h"

#include "services/ConfigJson.h"

#include <algorithm>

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
}

} // namespace bw
