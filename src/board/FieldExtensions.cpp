/*
 * Answers where a figure fits on the field. Both CanPlaceFigure forms run on ForEachFit, which
 * tries positions in scan order and asks FitsAt about each.
 */
#include "board/FieldExtensions.h"

#include "board/FieldMatrix.h"
#include "board/FieldSlot.h"
#include "board/FigureConfig.h"

#include <algorithm>

namespace bw {

bool FieldExtensions::CanPlaceFigure(const FieldMatrix& fieldMatrix, const FigureConfig& figureConfig, Vec2Int& coord)
{
    coord = {0, 0};
    bool found = false;
    ForEachFit(fieldMatrix, figureConfig, [&](Vec2Int position) {
        coord = position;
        found = true;
        // Answering false ends the scan, so the first fit is the one kept.
        return false;
    });
    return found;
}

bool FieldExtensions::CanPlaceFigure(const FieldMatrix& fieldMatrix, const FigureConfig& figureConfig)
{
    Vec2Int ignored;
    return CanPlaceFigure(fieldMatrix, figureConfig, ignored);
}

bool FieldExtensions::FitsAt(const FieldMatrix& fieldMatrix, const FigureConfig& figureConfig, Vec2Int position)
{
    return std::all_of(figureConfig.cells.begin(), figureConfig.cells.end(), [&](const Vec2Int& cell) {
        FieldSlot* slot = nullptr;
        return fieldMatrix.TryGetSlot(position.x + cell.x, position.y + cell.y, slot) && slot != nullptr && slot->IsEmpty();
    });
}

void FieldExtensions::ForEachFit(const FieldMatrix& fieldMatrix, const FigureConfig& figureConfig,
    const std::function<bool(Vec2Int)>& visit)
{
    // A field 8 wide and a figure 3 wide give lastX 5, so x runs from 0 to 5. A figure larger than
    // the field in either direction gives a negative limit, and no position is visited.
    const int lastX = fieldMatrix.SizeX() - figureConfig.SizeX();
    const int lastY = fieldMatrix.SizeY() - figureConfig.SizeY();
    for (int x = 0; x <= lastX; ++x)
        for (int y = 0; y <= lastY; ++y)
            if (FitsAt(fieldMatrix, figureConfig, {x, y}) && !visit({x, y}))
                return;
}

} // namespace bw
