/*
 * Fills figure shapes from JSON and measures their bounding boxes from the cells.
 */
#include "board/FigureConfig.h"

#include "services/ConfigJson.h"

#include <algorithm>

namespace bw {

void FigureConfig::CalculateSize() const
{
    // Zero replaces the -1 that marks an unknown size, and an empty list has no extremes to
    // dereference.
    if (cells.empty())
    {
        m_sizeX = 0;
        m_sizeY = 0;
        return;
    }
    const auto [left, right] = std::minmax_element(
        cells.begin(), cells.end(), [](const Vec2Int& a, const Vec2Int& b) { return a.x < b.x; });
    const auto [top, bottom] = std::minmax_element(
        cells.begin(), cells.end(), [](const Vec2Int& a, const Vec2Int& b) { return a.y < b.y; });
    // Both ends count: columns 0 to 2 give 2 - 0 + 1 = 3.
    m_sizeX = right->x - left->x + 1;
    m_sizeY = bottom->y - top->y + 1;
}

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
