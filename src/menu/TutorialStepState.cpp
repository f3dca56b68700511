/*
 * Fills a step from its JSON object; whether the values suit a board is not checked here.
 */
#include "menu/TutorialStepState.h"

#include "board/FigureConfig.h"
#include "services/ConfigJson.h"

namespace bw {

void from_json(const nlohmann::json& json, TutorialStepState& step)
{
    ReadField(json, "field", step.field);
    ReadField(json, "figure", step.figure);
    ReadField(json, "targetPositions", step.targetPositions);
}

} // namespace bw
