#include "generation/PuzzleSolverGeneratorConfig.h"

#include "services/ConfigJson.h"

namespace bw {

void from_json(const nlohmann::json& json, PuzzleSolverGeneratorConfig::OrderList& orderList)
{
    ReadField(json, "list", orderList.list);
}

void from_json(const nlohmann::json& json, PuzzleSolverGeneratorConfig& config)
{
    ReadField(json, "figuresToSolveList", config.figuresToSolveList);
    ReadField(json, "notFitFiguresList", config.notFitFiguresList);
    ReadField(json, "m_puzzleSolverIterations", config.m_puzzleSolverIterations);
    ReadField(json, "m_orderLists", config.m_orderLists);
}

} // namespace bw
