#pragma once

#include "board/FieldMatrix.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace bw {
class FieldItem;
class Node;
struct FigureConfig;
} // namespace bw

namespace bw::sim {

// A placement of a figure: its cells as a mask of the board.
struct Placement
{
    int x = 0;
    int y = 0;
    std::uint64_t cells = 0;
};

// What a drop does to the board.
struct DropOutcome
{
    int lines = 0;
    int clearedCells = 0;
    // The board after the clear.
    std::uint64_t board = 0;
};

// The classic 8 by 8 field twice: as a 64-bit board (bit x + 8y) on which the simulated player weighs its moves,
// and as the live field of slots and items that the flows read, kept in step.
class SimBoard
{
public:
    static constexpr int SIDE = 8;

    explicit SimBoard(Node& parent);

    const FieldMatrix& Field() const { return m_field; }
    std::uint64_t Cells() const { return m_board; }
    bool IsEmpty() const { return m_board == 0; }

    // Every position where the figure fits now, in scan order, into fits.
    void Fits(const FigureConfig& figure, std::vector<Placement>& fits) const;
    // The figure at a position where it fits, and the clear of every full row and column.
    static DropOutcome Simulate(std::uint64_t board, const Placement& placement);
    // Sides between a filled and an empty cell, the border not counting.
    static int Edges(std::uint64_t board);

    void Apply(const DropOutcome& outcome);
    void Clear();

private:
    const std::vector<Placement>& PlacementsOf(const FigureConfig& figure) const;
    void SetCell(int x, int y, bool filled);

    FieldMatrix m_field;
    std::array<FieldItem*, SIDE * SIDE> m_items{};
    std::uint64_t m_board = 0;
    // Every in-bounds position of each shape, whether free or not.
    mutable std::unordered_map<const FigureConfig*, std::vector<Placement>> m_placements;
};

} // namespace bw::sim
