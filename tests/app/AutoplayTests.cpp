#include "app/Autoplay.h"
#include "board/FieldState.h"
#include "board/FigureConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw {
namespace {

FigureConfig Shape(std::vector<Vec2Int> cells)
{
    FigureConfig shape;
    shape.cells = std::move(cells);
    return shape;
}

const FigureConfig SINGLE = Shape({{0, 0}});
const FigureConfig PAIR = Shape({{0, 0}, {1, 0}});
const FigureConfig CORNER = Shape({{0, 0}, {0, 1}, {1, 1}});

// Rows from the top, '#' for a filled cell.
FieldState Field(const std::vector<std::string>& rows)
{
    FieldState field(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (int y = 0; y < field.SizeY(); ++y)
        for (int x = 0; x < field.SizeX(); ++x)
            if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                field.PlaceFigureToBitmap(SINGLE, x, y);
    return field;
}

std::vector<bool> Everywhere(const FieldState& field)
{
    return std::vector<bool>(static_cast<std::size_t>(field.SizeX() * field.SizeY()), true);
}

TEST(AutoplayChoiceTest, TakesTheDropThatClearsMostLines)
{
    // The pair completes the top row; the single cell completes the bottom row and the last column together.
    const FieldState field = Field({
        "#..#",
        "...#",
        "...#",
        "###.",
    });
    const auto move = Autoplay::ChooseMove(field, {&PAIR, &SINGLE}, Everywhere(field));
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->TrayIndex, 1);
    EXPECT_EQ(move->Position, (Vec2Int{3, 3}));
    EXPECT_EQ(move->LinesCleared, 2);
    // The crossing row and column are both gone, leaving only the top left cell.
    EXPECT_EQ(move->EdgesAfter, 2);
}

TEST(AutoplayChoiceTest, WithoutAClearLeavesTheFieldLeastRagged)
{
    const FieldState field = Field({
        ".....",
        ".....",
        ".....",
        "#....",
        "##...",
    });
    // Three positions fit the shape against the filled steps with 8 sides; the first of them, column by column,
    // is taken. Out in the open it would leave more.
    const auto move = Autoplay::ChooseMove(field, {nullptr, &CORNER}, Everywhere(field));
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->TrayIndex, 1);
    EXPECT_EQ(move->LinesCleared, 0);
    EXPECT_EQ(move->EdgesAfter, 8);
    EXPECT_EQ(move->Position, (Vec2Int{0, 1}));
}

TEST(AutoplayChoiceTest, UsesOnlyCellsThatTakeTheDrop)
{
    const FieldState field = Field({
        "###.",
        "....",
        "....",
        "....",
    });
    // Only the bottom row takes drops, as the tutorial opens only its target cells.
    std::vector<bool> accepts(16, false);
    for (int x = 0; x < 4; ++x)
        accepts[static_cast<std::size_t>(x + 3 * 4)] = true;
    const auto move = Autoplay::ChooseMove(field, {&SINGLE}, accepts);
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(move->Position.y, 3) << "the top row's gap would clear a line but is closed";

    EXPECT_FALSE(Autoplay::ChooseMove(field, {&CORNER}, accepts).has_value());
}

TEST(AutoplayChoiceTest, NothingFitsOnAFullFieldOrAnEmptyTray)
{
    const FieldState full = Field({"##", "##"});
    EXPECT_FALSE(Autoplay::ChooseMove(full, {&SINGLE, &PAIR}, Everywhere(full)).has_value());
    const FieldState empty = Field({"..", ".."});
    EXPECT_FALSE(Autoplay::ChooseMove(empty, {nullptr, nullptr, nullptr}, Everywhere(empty)).has_value());
}

} // namespace
} // namespace bw
