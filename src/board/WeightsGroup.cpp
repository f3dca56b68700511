#include "board/WeightsGroup.h"

#include "services/ConfigJson.h"

namespace bw {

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
