#include "board/FigureConfig.h"

#include "services/ConfigJson.h"

namespace bw {

void from_json(const nlohmann::json& json, Vec2Int& cell)
{
    ReadField(json, "x", cell.x);
    ReadField(json, "y", cell.y);
}

void from_json(const nlohmann::json& json, FigureConfig& figure)
{
    ReadField(json, "ID", figure.ID);
    ReadField(json, "cells", figure.cells);
    ReadField(json, "rotatedFigureID", figure.rotatedFigureID);
}

} // namespace bw
