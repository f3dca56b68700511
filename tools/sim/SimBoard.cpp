#include "SimBoard.h"

#include "board/FieldItem.h"
#include "board/FieldItemsProvider.h"
#include "board/FieldSlot.h"
#include "board/FigureConfig.h"
#include "engine/Node.h"

#include <bit>

namespace bw::sim {

namespace {

constexpr std::uint64_t ROW = 0xFFu;
constexpr std::uint64_t COLUMN = 0x0101010101010101u;
// Cells that have a right neighbour, and cells that have one below.
constexpr std::uint64_t HAS_RIGHT = 0x7F7F7F7F7F7F7F7Fu;
constexpr std::uint64_t HAS_BELOW = 0x00FFFFFFFFFFFFFFu;

constexpr std::uint64_t Bit(int x, int y)
{
    return std::uint64_t{1} << (x + SimBoard::SIDE * y);
}

std::uint64_t FullLines(std::uint64_t board, int& lines)
{
    std::uint64_t full = 0;
    lines = 0;
    for (int i = 0; i < SimBoard::SIDE; ++i)
    {
        const std::uint64_t row = ROW << (SimBoard::SIDE * i);
        const std::uint64_t column = COLUMN << i;
        if ((board & row) == row)
        {
            full |= row;
            ++lines;
        }
        if ((board & column) == column)
        {
            full |= column;
            ++lines;
        }
    }
    return full;
}

} // namespace

SimBoard::SimBoard(Node& parent) : m_field(SIDE, SIDE)
{
    Node& grid = parent.CreateChild("Field");
    for (int x = 0; x < SIDE; ++x)
    {
        for (int y = 0; y < SIDE; ++y)
        {
            FieldSlot& slot = FieldSlot::Create(grid);
            slot.Coord = {x, y};
            m_field(x, y) = &slot;
            Node& itemNode = FieldItemsProvider::BuildDefaultItem(slot.GetNode());
            m_items[static_cast<std::size_t>(x + SIDE * y)] = itemNode.GetComponent<FieldItem>();
        }
    }
}

const std::vector<Placement>& SimBoard::PlacementsOf(const FigureConfig& figure) const
{
    auto [entry, added] = m_placements.try_emplace(&figure);
    if (added)
    {
        for (int x = 0; x + figure.SizeX() <= SIDE; ++x)
        {
            for (int y = 0; y + figure.SizeY() <= SIDE; ++y)
            {
                Placement placement{x, y, 0};
                for (const Vec2Int& cell : figure.cells)
                    placement.cells |= Bit(x + cell.x, y + cell.y);
                entry->second.push_back(placement);
            }
        }
    }
    return entry->second;
}

void SimBoard::Fits(const FigureConfig& figure, std::vector<Placement>& fits) const
{
    fits.clear();
    for (const Placement& placement : PlacementsOf(figure))
    {
        if ((placement.cells & m_board) == 0)
            fits.push_back(placement);
    }
}

DropOutcome SimBoard::Simulate(std::uint64_t board, const Placement& placement)
{
    DropOutcome outcome;
    const std::uint64_t filled = board | placement.cells;
    const std::uint64_t full = FullLines(filled, outcome.lines);
    outcome.clearedCells = std::popcount(full);
    outcome.board = filled & ~full;
    return outcome;
}

int SimBoard::Edges(std::uint64_t board)
{
    return std::popcount((board ^ (board >> 1)) & HAS_RIGHT) + std::popcount((board ^ (board >> SIDE)) & HAS_BELOW);
}

void SimBoard::Apply(const DropOutcome& outcome)
{
    const std::uint64_t changed = m_board ^ outcome.board;
    for (std::uint64_t bits = changed; bits != 0; bits &= bits - 1)
    {
        const int index = std::countr_zero(bits);
        SetCell(index % SIDE, index / SIDE, (outcome.board >> index & 1u) != 0);
    }
    m_board = outcome.board;
}

void SimBoard::Clear()
{
    Apply(DropOutcome{});
}

void SimBoard::SetCell(int x, int y, bool filled)
{
    FieldSlot& slot = *m_field(x, y);
    FieldItem& item = *m_items[static_cast<std::size_t>(x + SIDE * y)];
    if (filled)
        slot.Attach(item, false);
    else
        slot.Detach(item);
}

} // namespace bw::sim
