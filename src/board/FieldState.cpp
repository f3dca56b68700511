#include "board/FieldState.h"

#include "board/FieldMatrix.h"
#include "board/FieldSlot.h"
#include "board/FiguresConfig.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace bw {

namespace {

// The field weight's pivot of fullness and its offset, the same whatever the field size.
constexpr int WEIGHT_EMPTY_CELLS_PIVOT = 32;
constexpr double WEIGHT_OFFSET = 246;

std::uint32_t Bits(std::int32_t mask)
{
    return static_cast<std::uint32_t>(mask);
}

// Bit counting without a call: the target's baseline instruction set may lack a population count instruction,
// and the library routine would then cost more than the rest of a trial placement. Two 32-bit masks are often
// counted at once in the two halves of one word.
int PopCount(std::uint64_t bits)
{
    bits -= (bits >> 1) & 0x5555555555555555u;
    bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<int>((bits * 0x0101010101010101u) >> 56);
}

int PopCount(std::uint32_t low, std::uint32_t high)
{
    return PopCount(std::uint64_t{low} | (std::uint64_t{high} << 32));
}

// The lowest count bits, for counts 0 to 31.
std::uint32_t LowBits(int count)
{
    return (std::uint32_t{1} << count) - 1u;
}

std::int32_t FullMask(int side)
{
    return static_cast<std::int32_t>(LowBits(side));
}

int CheckedSide(int side, const char* name)
{
    if (side < 1 || side > FieldState::MAX_SIDE)
        throw std::out_of_range(fmt::format("A field {0} of {1} is outside 1 to {2}", name, side, FieldState::MAX_SIDE));
    return side;
}

// Filled cells of a line times the filled neighbours, along the line, of its empty cells.
int LineFragmentation(std::uint32_t line, std::uint32_t full)
{
    const std::uint32_t empty = ~line & full;
    return PopCount(line) * PopCount(empty & (line << 1), empty & (line >> 1));
}

// The room left for large shapes: many places for the box count on their own, few count with both lines.
double FitTerm(int boxFits, int horizontalLineFits, int verticalLineFits)
{
    if (boxFits > 2)
        return boxFits + 20;
    return verticalLineFits / 3.0 + ((horizontalLineFits / 3.0 + (2 * boxFits + 10)) + 3) + 3;
}

// Rises as the field fills past half and falls as it empties below half, fastest when not even the box fits.
double FullnessTerm(int emptyCells, int boxFits)
{
    const int distance = (emptyCells - WEIGHT_EMPTY_CELLS_PIVOT) * (emptyCells - WEIGHT_EMPTY_CELLS_PIVOT);
    if (emptyCells >= WEIGHT_EMPTY_CELLS_PIVOT)
        return distance / -5.0;
    return boxFits >= 1 ? distance / 5.0 : distance * 0.5;
}

const FigureConfig& RequireShape(const FiguresConfig& figuresConfig, int id)
{
    const FigureConfig* shape = figuresConfig.GetByID(id);
    if (shape == nullptr)
        throw std::invalid_argument(fmt::format("The catalogue has no shape {0} to weigh the field with", id));
    return *shape;
}

} // namespace

FieldState::FieldState(int sizeX, int sizeY)
    : m_sizeX(CheckedSide(sizeX, "width"))
    , m_sizeY(CheckedSide(sizeY, "height"))
    , m_horizontalLineFull(FullMask(sizeX))
    , m_verticalLineFull(FullMask(sizeY))
{
}

bool FieldState::operator==(const FieldState& other) const
{
    return m_sizeX == other.m_sizeX && m_sizeY == other.m_sizeY
        && std::ranges::equal(HorizontalLines(), other.HorizontalLines())
        && std::ranges::equal(VerticalLines(), other.VerticalLines());
}

void FieldState::CopyFrom(const FieldMatrix& fieldMatrix)
{
    if (fieldMatrix.SizeX() != m_sizeX || fieldMatrix.SizeY() != m_sizeY)
    {
        throw std::invalid_argument(fmt::format("A {0} by {1} field cannot be copied into a {2} by {3} state",
            fieldMatrix.SizeX(), fieldMatrix.SizeY(), m_sizeX, m_sizeY));
    }
    m_horizontalLines.fill(0);
    m_verticalLines.fill(0);
    for (int x = 0; x < m_sizeX; ++x)
    {
        for (int y = 0; y < m_sizeY; ++y)
        {
            const FieldSlot* slot = fieldMatrix(x, y);
            if (slot != nullptr && !slot->IsEmpty())
            {
                m_horizontalLines[Index(y)] |= Bit(x);
                m_verticalLines[Index(x)] |= Bit(y);
            }
        }
    }
}

bool FieldState::CanFitOnField(const FigureConfig& figure) const
{
    for (int y = 0; y < m_sizeY; ++y)
    {
        if (FitPositions(figure, y) != 0)
            return true;
    }
    return false;
}

int FieldState::GetEmptyCellsCount() const
{
    int filled = 0;
    for (const std::int32_t row : HorizontalLines())
        filled += PopCount(Bits(row));
    return m_sizeX * m_sizeY - filled;
}

int FieldState::GetEdgesCount() const
{
    // Every pair of neighbours that differ is one side between a filled and an empty cell.
    const std::uint32_t pairsAlongRows = Bits(m_horizontalLineFull) >> 1;
    int edges = 0;
    for (int y = 0; y < m_sizeY; ++y)
    {
        const std::uint32_t row = Bits(m_horizontalLines[Index(y)]);
        const std::uint32_t below = y + 1 < m_sizeY ? Bits(m_horizontalLines[Index(y + 1)]) : row;
        edges += PopCount((row ^ (row >> 1)) & pairsAlongRows, row ^ below);
    }
    return edges;
}

double FieldState::GetWeight(const FiguresConfig& figuresConfig) const
{
    const FigureConfig& box = RequireShape(figuresConfig, BOX_ID);
    const FigureConfig& horizontalLine = RequireShape(figuresConfig, HORIZONTAL_LINE_ID);
    const FigureConfig& verticalLine = RequireShape(figuresConfig, VERTICAL_LINE_ID);

    int boxFits = 0;
    int horizontalLineFits = 0;
    int verticalLineFits = 0;
    int fragmentation = 0;
    for (int y = 0; y < m_sizeY; ++y)
    {
        const std::uint32_t row = Bits(m_horizontalLines[Index(y)]);
        const std::uint32_t empty = ~row & Bits(m_horizontalLineFull);
        boxFits += PopCount(empty & FitPositions(box, y));
        horizontalLineFits += PopCount(empty & FitPositions(horizontalLine, y));
        verticalLineFits += PopCount(empty & FitPositions(verticalLine, y));
        fragmentation += LineFragmentation(row, Bits(m_horizontalLineFull));
    }
    const Lines columns = ColumnsOfRows();
    for (int x = 0; x < m_sizeX; ++x)
        fragmentation += LineFragmentation(Bits(columns[Index(x)]), Bits(m_verticalLineFull));

    const double fit = FitTerm(boxFits, horizontalLineFits, verticalLineFits);
    const double fullness = FullnessTerm(GetEmptyCellsCount(), boxFits);
    return ((static_cast<double>(fragmentation) - fit) + fullness) + WEIGHT_OFFSET;
}

std::uint32_t FieldState::FitPositions(const FigureConfig& figure, int y) const
{
    std::uint32_t positions = Bits(m_horizontalLineFull);
    for (const Vec2Int& cell : figure.cells)
    {
        const int cellY = y + cell.y;
        if (cell.x >= m_sizeX || cellY >= m_sizeY)
            return 0;
        positions &= LowBits(m_sizeX - cell.x) & ~(Bits(m_horizontalLines[Index(cellY)]) >> cell.x);
    }
    return positions;
}

FieldState::Lines FieldState::ColumnsOfRows() const
{
    Lines columns{};
    for (int y = 0; y < m_sizeY; ++y)
    {
        for (std::uint32_t row = Bits(m_horizontalLines[Index(y)]); row != 0; row &= row - 1)
            columns[Index(std::countr_zero(row))] |= Bit(y);
    }
    return columns;
}

} // namespace bw
