#pragma once

#include "board/FigureConfig.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

namespace bw {

class FieldMatrix;
class FiguresConfig;

// The field's occupancy as one bit mask per row and per column: the scratch board on which the generators try a
// figure at every position, simulate the clearing of full lines and take everything back. Bit x of row y and bit
// y of column x are set when cell (x, y) is filled. The masks live in fixed arrays, so nothing is allocated after
// construction, and the placement operations are inline since generators call them millions of times.
class FieldState
{
public:
    // Every mask, a full one included, stays a non-negative 32-bit integer.
    static constexpr int MAX_SIDE = 31;

    // Catalogue shapes that the field weight measures the room for.
    static constexpr int BOX_ID = 7;
    static constexpr int HORIZONTAL_LINE_ID = 16;
    static constexpr int VERTICAL_LINE_ID = 1;

    // An empty field of sizeX columns and sizeY rows, each 1 to MAX_SIDE (std::out_of_range otherwise).
    FieldState(int sizeX, int sizeY);
    // An independent copy, for a generator that keeps figures placed while it searches.
    FieldState(const FieldState& copyFrom) = default;
    FieldState& operator=(const FieldState& copyFrom) = default;

    int SizeX() const { return m_sizeX; }
    int SizeY() const { return m_sizeY; }
    // Entry y is the mask of row y.
    std::span<const std::int32_t> HorizontalLines() const { return {m_horizontalLines.data(), Count(m_sizeY)}; }
    // Entry x is the mask of column x.
    std::span<const std::int32_t> VerticalLines() const { return {m_verticalLines.data(), Count(m_sizeX)}; }
    std::int32_t HorizontalLineFull() const { return m_horizontalLineFull; }
    std::int32_t VerticalLineFull() const { return m_verticalLineFull; }

    // Same sizes and the same masks.
    bool operator==(const FieldState& other) const;

    // Overwrites the masks from the live field, where a position without a slot counts as empty. The field must
    // have this state's sizes (std::invalid_argument otherwise).
    void CopyFrom(const FieldMatrix& fieldMatrix);

    bool IsCellEmpty(int x, int y) const { return (m_horizontalLines[Index(y)] & Bit(x)) == 0; }

    // The figure's cells, offset by (x, y), all lie inside the field and on empty cells. x and y are not negative.
    bool CanPlaceInPosition(const FigureConfig& figure, int x, int y) const;
    // Some position of the field admits the figure.
    bool CanFitOnField(const FigureConfig& figure) const;

    // Only where CanPlaceInPosition holds.
    void PlaceFigureToBitmap(const FigureConfig& figure, int x, int y);
    // Only to take back a placement made at the same position, once any simulated collapse has been undone.
    void RemoveFigureFromBitmap(const FigureConfig& figure, int x, int y);

    // Clears the full columns xFrom..xTo-1 and the full rows yFrom..yTo-1 and returns how many there were. Each
    // family is cleared on its own: a cleared row stays set in the column masks and a cleared column in the row
    // masks, so that every query (they all read the rows) sees the cleared rows empty and the cleared columns
    // filled. The caller passes the box of the figure it has just placed, the only lines it can have completed.
    int DoCollapses(int xFrom, int yFrom, int xTo, int yTo);
    // Refills the lines of the same box that DoCollapses cleared: right after a placement none of them is empty,
    // since every row and column of a shape's box holds one of its cells.
    void UndoCollapses(int xFrom, int yFrom, int xTo, int yTo);

    int GetEmptyCellsCount() const;
    // Sides between a filled cell and an empty one, the field's border not counting: how ragged the filled area is.
    int GetEdgesCount() const;
    // Grows with how broken up and how full the field is and falls with the room left for the box and both lines,
    // which figuresConfig must hold (std::invalid_argument otherwise).
    double GetWeight(const FiguresConfig& figuresConfig) const;

private:
    using Lines = std::array<std::int32_t, MAX_SIDE>;

    int m_sizeX;
    int m_sizeY;
    Lines m_horizontalLines{};
    Lines m_verticalLines{};
    std::int32_t m_horizontalLineFull;
    std::int32_t m_verticalLineFull;

    static constexpr std::size_t Index(int i) { return static_cast<std::size_t>(i); }
    static constexpr std::size_t Count(int n) { return static_cast<std::size_t>(n); }
    static constexpr std::int32_t Bit(int i) { return std::int32_t{1} << i; }
    static int ClearIfFull(std::int32_t& line, std::int32_t full);
    static void RefillIfCleared(std::int32_t& line, std::int32_t full);

    // Bit x is set when the figure can be placed at (x, y).
    std::uint32_t FitPositions(const FigureConfig& figure, int y) const;
    // Column masks as the rows see them, which differ from the column family inside a simulated collapse.
    Lines ColumnsOfRows() const;
};

inline bool FieldState::CanPlaceInPosition(const FigureConfig& figure, int x, int y) const
{
    for (const Vec2Int& cell : figure.cells)
    {
        const int cellX = x + cell.x;
        const int cellY = y + cell.y;
        if (cellX >= m_sizeX || cellY >= m_sizeY || (m_horizontalLines[Index(cellY)] & Bit(cellX)) != 0)
            return false;
    }
    return true;
}

inline void FieldState::PlaceFigureToBitmap(const FigureConfig& figure, int x, int y)
{
    assert(CanPlaceInPosition(figure, x, y));
    for (const Vec2Int& cell : figure.cells)
    {
        m_verticalLines[Index(x + cell.x)] |= Bit(y + cell.y);
        m_horizontalLines[Index(y + cell.y)] |= Bit(x + cell.x);
    }
}

inline void FieldState::RemoveFigureFromBitmap(const FigureConfig& figure, int x, int y)
{
    for (const Vec2Int& cell : figure.cells)
    {
        assert(!IsCellEmpty(x + cell.x, y + cell.y));
        m_verticalLines[Index(x + cell.x)] &= ~Bit(y + cell.y);
        m_horizontalLines[Index(y + cell.y)] &= ~Bit(x + cell.x);
    }
}

inline int FieldState::ClearIfFull(std::int32_t& line, std::int32_t full)
{
    if (line != full)
        return 0;
    line = 0;
    return 1;
}

inline void FieldState::RefillIfCleared(std::int32_t& line, std::int32_t full)
{
    if (line == 0)
        line = full;
}

inline int FieldState::DoCollapses(int xFrom, int yFrom, int xTo, int yTo)
{
    int count = 0;
    for (int x = xFrom; x < xTo; ++x)
        count += ClearIfFull(m_verticalLines[Index(x)], m_verticalLineFull);
    for (int y = yFrom; y < yTo; ++y)
        count += ClearIfFull(m_horizontalLines[Index(y)], m_horizontalLineFull);
    return count;
}

inline void FieldState::UndoCollapses(int xFrom, int yFrom, int xTo, int yTo)
{
    for (int x = xFrom; x < xTo; ++x)
        RefillIfCleared(m_verticalLines[Index(x)], m_verticalLineFull);
    for (int y = yFrom; y < yTo; ++y)
        RefillIfCleared(m_horizontalLines[Index(y)], m_horizontalLineFull);
}

} // namespace bw
