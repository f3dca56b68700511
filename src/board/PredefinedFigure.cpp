/*
 * Fills a figure's identifier from its JSON object through ReadField.
 */
#include "board/PredefinedFigure.h"

#include "services/ConfigJson.h"

namespace bw {

void from_json(const nlohmann::json& json, PredefinedFigure& figure)
{
    ReadField(json, "id", figure.id);
}

} // namespace bw
