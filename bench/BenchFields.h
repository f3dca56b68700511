#pragma once

// The three 8 by 8 fields the bitmap and generator benchmarks measure on: empty, broken up and nearly full.

#include "board/FieldState.h"
#include "board/FigureConfig.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace bw::bench {

enum class Field : int
{
    Empty = 0,
    Fragmented = 1,
    NearlyFull = 2,
};

using FieldRows = std::array<std::string_view, 8>;

// '#' marks a filled cell, placed with the single-cell figure.
inline FieldState DrawField(const FigureConfig& cell, const FieldRows& rows)
{
    FieldState state(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                state.PlaceFigureToBitmap(cell, x, y);
    return state;
}

inline FieldState MakeField(const FigureConfig& cell, Field field)
{
    switch (field)
    {
    case Field::Empty:
        return FieldState(8, 8);
    case Field::Fragmented:
        return DrawField(cell, {"#..##.#.", ".##..#..", "#...##.#", "..#....#", "##.#.#..", ".#..#.##", "#.##...#", "..#.##.."});
    case Field::NearlyFull:
        return DrawField(cell, {"####.###", "##.#####", "#####.##", "###..###", "#.######", ".####.##", "###.####", "######.#"});
    }
    throw std::invalid_argument("unknown field");
}

} // namespace bw::bench
