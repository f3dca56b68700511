#pragma once

#include "board/Vec2Int.h"

#include <functional>

namespace bw {

class FieldMatrix;
struct FigureConfig;

// Placement queries of figures on the live field. Positions are scanned column by column (x outer, y inner),
// each from 0 to the field size minus the figure size.
class FieldExtensions
{
public:
    // True with the first position where every cell of the figure lands on an empty slot; false with (0, 0).
    static bool CanPlaceFigure(const FieldMatrix& fieldMatrix, const FigureConfig& figureConfig, Vec2Int& coord);
    static bool CanPlaceFigure(const FieldMatrix& fieldMatrix, const FigureConfig& figureConfig);

    // Whether every cell (x + cx, y + cy) of the figure placed at position is a slot without an item.
    static bool FitsAt(const FieldMatrix& fieldMatrix, const FigureConfig& figureConfig, Vec2Int position);
    // Calls visit with every position where the figure fits, in scan order, until it answers false.
    static void ForEachFit(const FieldMatrix& fieldMatrix, const FigureConfig& figureConfig,
        const std::function<bool(Vec2Int)>& visit);
};

} // namespace bw
