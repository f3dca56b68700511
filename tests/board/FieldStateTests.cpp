/*
 * Checks the bitmap form of the field, which keeps every cell twice: as bit x in the mask of row y
 * and as bit y in the mask of column x. Placing and removing a figure change both families, while
 * a collapse clears a full line in its own family alone, so the two disagree until it is undone. A
 * trial therefore runs in a fixed order: place, DoCollapses, look, UndoCollapses, remove. Weight
 * and edge counts are compared with slow cell-by-cell calculations that read the field through
 * IsCellEmpty.
 */
#include "board/FieldState.h"

#include "FieldTestSupport.h"
#include "board/FiguresConfig.h"
#include "services/ConfigLoader.h"
#include "services/GameConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace bw {
namespace {

FigureConfig Shape(int id, std::vector<Vec2Int> cells)
{
    FigureConfig shape;
    shape.ID = id;
    shape.cells = std::move(cells);
    return shape;
}

// Runs from (0, 0) along x or along y, so the position at which it is placed is its first cell.
FigureConfig Line(int id, int length, bool horizontal)
{
    std::vector<Vec2Int> cells;
    for (int i = 0; i < length; ++i)
        cells.push_back(horizontal ? Vec2Int{i, 0} : Vec2Int{0, i});
    return Shape(id, cells);
}

// Lists side * side cells row by row from (0, 0); a side of 3 gives 9 cells.
FigureConfig Box(int id, int side)
{
    std::vector<Vec2Int> cells;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            cells.push_back({x, y});
    return Shape(id, cells);
}

// Doubles as the brush of the helpers below, which fill and clear single cells by placing and
// removing it.
const FigureConfig CELL = Shape(5, {{0, 0}});
const FigureConfig HORIZONTAL_3 = Line(6, 3, true);
const FigureConfig VERTICAL_3 = Line(8, 3, false);
// Leaves (1, 0) free within its 2 by 2 bounds, so a test that checked the bounds instead of the
// cells would reject places that are allowed.
const FigureConfig CORNER = Shape(13, {{0, 0}, {0, 1}, {1, 1}});

// The reference shapes of the field weight.
FiguresConfig WeightShapes()
{
    FiguresConfig figures;
    // The IDs come from FieldState because the weight looks its shapes up by ID; the sizes, lines
    // of 5 and a box of 3 by 3, are what the hand-worked values rely on.
    figures.figuresList = {Line(FieldState::VERTICAL_LINE_ID, 5, false), Box(FieldState::BOX_ID, 3),
        Line(FieldState::HORIZONTAL_LINE_ID, 5, true)};
    return figures;
}

std::vector<std::int32_t> Masks(std::span<const std::int32_t> lines)
{
    // Copied into a vector because std::span has no equality operator, while vectors can be
    // compared and are printed by a failing test.
    return {lines.begin(), lines.end()};
}

void Fill(FieldState& state, int x, int y)
{
    state.PlaceFigureToBitmap(CELL, x, y);
}

// A field drawn row by row, '#' for a filled cell.
FieldState Draw(const std::vector<std::string>& rows)
{
    // The width is taken from the first row, so there must be at least one row and the others must
    // not be shorter. The top row is y = 0 and the leftmost character is x = 0.
    FieldState state(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < state.SizeY(); ++y)
        for (int x = 0; x < state.SizeX(); ++x)
            if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                Fill(state, x, y);
    return state;
}

// Random fields of every density, the same at every run. With open lines, no row or column starts full.
std::vector<FieldState> RandomFields(int count, int sizeX, int sizeY, bool openLines)
{
    // The output of std::mt19937 is fixed by the standard and is reduced with a plain remainder,
    // so the fields are the same on every platform; the results of the standard distributions may
    // differ between libraries.
    std::mt19937 random(20240611);
    std::vector<FieldState> fields;
    for (int i = 0; i < count; ++i)
    {
        // Spreads the density evenly from 0 to 100 percent: with 12 fields it goes 0, 9, 18 and so
        // on up to 100, so the first field starts empty and the last one full. The count must be
        // at least 2, or this divides by zero.
        const unsigned percentFilled = static_cast<unsigned>(i * 100 / (count - 1));
        FieldState state(sizeX, sizeY);
        for (int y = 0; y < sizeY; ++y)
            for (int x = 0; x < sizeX; ++x)
                if (random() % 100 < percentFilled)
                    Fill(state, x, y);
        // Empties a diagonal that wraps around the shorter side. Taking as many steps as the
        // longer side has cells makes it cross each row and each column at least once; on 8 by 8
        // it is (0, 0) to (7, 7).
        for (int k = 0; openLines && k < std::max(sizeX, sizeY); ++k)
        {
            if (!state.IsCellEmpty(k % sizeX, k % sizeY))
                state.RemoveFigureFromBitmap(CELL, k % sizeX, k % sizeY);
        }
        fields.push_back(state);
    }
    return fields;
}

// Holds for a field outside a collapse. Between DoCollapses and UndoCollapses the families differ
// by design, so it must not be called there.
void ExpectFamiliesAgree(const FieldState& state)
{
    for (int y = 0; y < state.SizeY(); ++y)
        for (int x = 0; x < state.SizeX(); ++x)
            EXPECT_EQ((state.HorizontalLines()[y] >> x) & 1, (state.VerticalLines()[x] >> y) & 1) << x << ", " << y;
}

TEST(FieldStateTest, ANewStateIsEmptyWithTheFullMasksOfItsSides)
{
    struct Case
    {
        int SizeX;
        int SizeY;
        std::int32_t HorizontalFull;
        std::int32_t VerticalFull;
    };
    // A full mask has one bit per cell of the line, 2^side - 1: a width of 10 gives 1023 and a
    // height of 6 gives 63. The longest side fills the 31 bits below the sign bit of an int32.
    for (const Case& c : {Case{8, 8, 255, 255}, Case{10, 6, 1023, 63}, Case{1, 1, 1, 1},
             Case{FieldState::MAX_SIDE, 2, 0x7fffffff, 3}})
    {
        const FieldState state(c.SizeX, c.SizeY);
        EXPECT_EQ(state.HorizontalLineFull(), c.HorizontalFull) << c.SizeX << " by " << c.SizeY;
        EXPECT_EQ(state.VerticalLineFull(), c.VerticalFull) << c.SizeX << " by " << c.SizeY;
        // There is one row mask for each y and one column mask for each x, so the lengths are
        // crossed against the sides that set the full masks.
        EXPECT_EQ(Masks(state.HorizontalLines()), std::vector<std::int32_t>(static_cast<std::size_t>(c.SizeY), 0));
        EXPECT_EQ(Masks(state.VerticalLines()), std::vector<std::int32_t>(static_cast<std::size_t>(c.SizeX), 0));
        EXPECT_EQ(state.GetEmptyCellsCount(), c.SizeX * c.SizeY);
    }
}

TEST(FieldStateTest, ASideOutsideOneToThirtyOneIsABrokenPrecondition)
{
    // Each pair breaks one side and leaves the other at a valid 8, so both sides are shown to be
    // checked. 32 is the first length that would need the sign bit.
    for (const auto& [x, y] : {std::pair{0, 8}, std::pair{8, 0}, std::pair{32, 8}, std::pair{8, -1}})
        EXPECT_THROW(FieldState(x, y), std::out_of_range) << x << " by " << y;
}

TEST(FieldStateTest, APlacementSetsTheCellsInBothFamiliesAndItsRemovalClearsThem)
{
    FieldState state(8, 8);
    state.PlaceFigureToBitmap(HORIZONTAL_3, 5, 0);
    // Cells x = 5, 6 and 7 of row 0 give 32 + 64 + 128 = 224 in the first row mask, and bit 0, the
    // value 1, in columns 5 to 7.
    EXPECT_EQ(Masks(state.HorizontalLines()), (std::vector<std::int32_t>{224, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Masks(state.VerticalLines()), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 1, 1, 1}));
    state.PlaceFigureToBitmap(CORNER, 2, 4);
    ExpectFamiliesAgree(state);
    // Two figures of three cells leave 64 - 6 = 58.
    EXPECT_EQ(state.GetEmptyCellsCount(), 58);

    state.RemoveFigureFromBitmap(HORIZONTAL_3, 5, 0);
    state.RemoveFigureFromBitmap(CORNER, 2, 4);
    // Equality with a new state covers both families, so a bit left behind in the columns alone
    // would be found too.
    EXPECT_EQ(state, FieldState(8, 8));
}

TEST(FieldStateTest, APlacementMustLieInsideTheFieldAndOnEmptyCells)
{
    const FieldState state = Draw({
        "........",
        "...#....",
        "........",
        "........",
        "........",
        "........",
        "........",
        "........",
    });
    struct Case
    {
        const FigureConfig& Figure;
        int X;
        int Y;
        bool Expected;
    };
    // The pairs differ by one step, so they sit right on the limit: the vertical line reaches y =
    // 7 from y = 5, and y = 8 from y = 6. The corner at (1, 0) covers (1, 1) and (2, 1) in row 1
    // and just misses the filled cell.
    const Case cases[] = {
        {HORIZONTAL_3, 5, 0, true},
        {HORIZONTAL_3, 6, 0, false},  // cell x = 8 lies outside
        {VERTICAL_3, 0, 5, true},
        {VERTICAL_3, 0, 6, false},
        {HORIZONTAL_3, 1, 1, false},  // its last cell lands on (3, 1)
        {HORIZONTAL_3, 4, 1, true},
        {CORNER, 1, 0, true},
        {CORNER, 2, 0, false},  // its last cell lands on (3, 1)
    };
    for (const Case& c : cases)
        EXPECT_EQ(state.CanPlaceInPosition(c.Figure, c.X, c.Y), c.Expected) << c.Figure.ID << " at " << c.X << ", " << c.Y;
    EXPECT_TRUE(state.IsCellEmpty(2, 1));
    EXPECT_FALSE(state.IsCellEmpty(3, 1));
}

TEST(FieldStateTest, AFigureFitsOnTheFieldWhenSomePositionAdmitsIt)
{
    const FieldState oneHole = Draw({"####", "##.#", "####"});
    const FieldState lastColumnFree = Draw({"###.", "###.", "###."});
    struct Case
    {
        const char* Name;
        const FieldState& Field;
        // Held by value because several cases build their figure in the table itself; the fields
        // are referred to and have to be declared before it.
        FigureConfig Figure;
        bool Expected;
    };
    const FieldState empty(4, 4);
    // The last column is the edge of the search: x = 3 is the furthest start for a figure one cell
    // wide on a width of 4. Figures longer than the field have no start at all and must give
    // false.
    const Case cases[] = {
        {"cell in the only hole", oneHole, CELL, true},
        {"domino on one hole", oneHole, Line(2, 2, true), false},
        {"vertical line in the last column", lastColumnFree, VERTICAL_3, true},
        {"horizontal line in a column", lastColumnFree, HORIZONTAL_3, false},
        {"wider than the field", empty, Line(16, 5, true), false},
        {"taller than the field", empty, Line(1, 5, false), false},
        {"as large as the field", empty, Box(7, 4), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Field.CanFitOnField(c.Figure), c.Expected) << c.Name;
}

// The trial placement of a generator: place, collapse, look, undo, remove.
class FieldStateCollapseTest : public ::testing::Test
{
protected:
    // Row 2 lacks just (3, 2), and column 3 lacks its top three cells. A single cell at (3, 2)
    // thus completes the row, and a vertical line from (3, 0) completes the row and the column
    // together.
    FieldState m_state = Draw({
        "........",
        "........",
        "###.####",
        "...#....",
        "...#....",
        "...#....",
        "...#....",
        "...#....",
    });
    // Initialised from m_state, so it has to be declared after it.
    const FieldState m_before = m_state;
};

TEST_F(FieldStateCollapseTest, ACompletedRowIsClearedInTheRowsOnlyAndComesBackExactly)
{
    m_state.PlaceFigureToBitmap(CELL, 3, 2);
    // The box is given by its first cell and by the column and row just past its last, so (3, 2)
    // to (4, 3) covers a single cell.
    EXPECT_EQ(m_state.DoCollapses(3, 2, 4, 3), 1);
    EXPECT_EQ(m_state.HorizontalLines()[2], 0);
    // The row is gone from the row masks while the eight columns still hold their bit for it. The
    // single cell tests and the empty count follow the rows: 13 filled cells less 8 leave 5.
    for (int x = 0; x < 8; ++x)
        EXPECT_NE(m_state.VerticalLines()[x] & (1 << 2), 0) << "column " << x << " keeps its row-2 cell";
    EXPECT_TRUE(m_state.IsCellEmpty(0, 2));
    EXPECT_EQ(m_state.GetEmptyCellsCount(), 64 - 5);

    // The undo has to come before the removal. It brings the row back as 255, which includes the
    // trial cell, and the removal then takes that cell out; in the reverse order the field would
    // keep it.
    m_state.UndoCollapses(3, 2, 4, 3);
    EXPECT_EQ(m_state.HorizontalLines()[2], 255);
    m_state.RemoveFigureFromBitmap(CELL, 3, 2);
    EXPECT_EQ(m_state, m_before);
}

TEST_F(FieldStateCollapseTest, ARowAndAColumnCompletedAtOnceCountTwoAndEachFamilyClearsItsOwn)
{
    m_state.PlaceFigureToBitmap(VERTICAL_3, 3, 0);
    // The cell (3, 2) belongs to both lines. Both are counted, so clearing the one must not make
    // the other look incomplete.
    EXPECT_EQ(m_state.DoCollapses(3, 0, 4, 3), 2);
    EXPECT_EQ(m_state.VerticalLines()[3], 0);
    EXPECT_EQ(m_state.HorizontalLines()[2], 0);
    for (int x = 0; x < 8; ++x)
        EXPECT_TRUE(m_state.IsCellEmpty(x, 2)) << "the cleared row reads empty at " << x;
    for (const int y : {0, 1, 3, 7})
        EXPECT_FALSE(m_state.IsCellEmpty(3, y)) << "the cleared column still reads filled at row " << y;

    m_state.UndoCollapses(3, 0, 4, 3);
    m_state.RemoveFigureFromBitmap(VERTICAL_3, 3, 0);
    EXPECT_EQ(m_state, m_before);
}

TEST_F(FieldStateCollapseTest, OnlyTheLinesOfTheGivenBoxAreExamined)
{
    m_state.PlaceFigureToBitmap(VERTICAL_3, 3, 0);
    // The ends are exclusive, so this box covers columns 0 to 2 and rows 0 to 1. The full row 2
    // and column 3 are neither counted nor cleared.
    EXPECT_EQ(m_state.DoCollapses(0, 0, 3, 2), 0) << "row 2 and column 3 lie outside the box";
    EXPECT_EQ(m_state.HorizontalLines()[2], 255);
    EXPECT_EQ(m_state.VerticalLines()[3], 255);
}

TEST(FieldStateTrialTest, EveryTrialPlacementOfEveryShippedShapeLeavesTheFieldAsItWas)
{
    const std::unique_ptr<GameConfig> config = ConfigLoader::Load(
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets");
    ASSERT_NE(config, nullptr);
    // The fields start without a full line. A line that is full after a placement was therefore
    // completed by the figure and passes through its box, which is what allows the count over the
    // whole field below to equal the result for the box.
    for (FieldState& state : RandomFields(12, 8, 8, true))
    {
        const FieldState before = state;
        for (const FigureConfig& figure : config->figuresConfig.figuresList)
        {
            // The comparison includes the last start: a figure 3 wide on 8 columns is tried from x
            // = 0 to x = 5.
            for (int x = 0; x + figure.SizeX() <= state.SizeX(); ++x)
            {
                for (int y = 0; y + figure.SizeY() <= state.SizeY(); ++y)
                {
                    if (!state.CanPlaceInPosition(figure, x, y))
                        continue;
                    state.PlaceFigureToBitmap(figure, x, y);
                    int fullLines = 0;
                    for (int i = 0; i < 8; ++i)
                        fullLines += (state.HorizontalLines()[i] == 255) + (state.VerticalLines()[i] == 255);
                    // An assertion, because the same state goes on to the next trial: after a
                    // wrong collapse the later results would mean nothing.
                    ASSERT_EQ(state.DoCollapses(x, y, x + figure.SizeX(), y + figure.SizeY()), fullLines)
                        << "shape " << figure.ID << " at " << x << ", " << y;
                    state.UndoCollapses(x, y, x + figure.SizeX(), y + figure.SizeY());
                    state.RemoveFigureFromBitmap(figure, x, y);
                    // Compared after each trial and not once at the end, so the message names the
                    // shape and place that left a bit behind.
                    ASSERT_EQ(state, before) << "shape " << figure.ID << " at " << x << ", " << y;
                }
            }
        }
    }
}

TEST(FieldStateTest, CopyingTheLiveFieldReplacesEveryMaskWithItsOccupiedSlots)
{
    testing::FieldFixture live(6, 4);
    // Three kinds from different groups, since an occupied slot counts as filled whatever it
    // holds.
    live.Put(0, 0, RectType::OrdinaryBlue);
    live.Put(5, 3, RectType::GemRed);
    live.Put(2, 1, RectType::FieldCoin);
    live.FillRow(2, RectType::OrdinaryGreen, {4});
    // Filled beforehand with cells that are empty on the live field, such as most of row 0 and (0,
    // 3). A copy that merely added bits would leave them standing.
    FieldState state = Draw({"######", "......", "......", "#....."});

    state.CopyFrom(live.field);
    EXPECT_EQ(state, Draw({"#.....", "..#...", "####.#", ".....#"}));
    // 4 by 6 has the same 24 cells as 6 by 4, so this shows that the sides are compared one by one
    // and not by their product.
    EXPECT_THROW(FieldState(4, 6).CopyFrom(live.field), std::invalid_argument);
}

TEST(FieldStateTest, ACopyIsIndependent)
{
    FieldState original(8, 8);
    Fill(original, 1, 1);
    FieldState copy(original);
    EXPECT_EQ(copy, original);
    // Changing the copy must not reach the original, which would happen if the two shared their
    // masks.
    Fill(copy, 2, 2);
    EXPECT_TRUE(original.IsCellEmpty(2, 2));
    EXPECT_NE(copy, original);
}

TEST(FieldStateEdgesTest, CountsTheSidesBetweenFilledAndEmptyCellsInsideTheField)
{
    struct Case
    {
        const char* Name;
        std::vector<std::string> Rows;
        int Expected;
    };
    // Sides on the border of the field do not count, so a corner cell gives 2 and not 4, and the
    // side between two filled cells counts for neither. On the 4 by 3 checkerboard each inner side
    // separates filled from empty: 3 * 3 across and 4 * 2 down give 17.
    const Case cases[] = {
        {"empty", {"....", "....", "...."}, 0},
        {"corner", {"#...", "....", "...."}, 2},
        {"edge", {"....", "#...", "...."}, 3},
        {"interior", {"....", ".#..", "...."}, 4},
        {"block of two", {"....", ".##.", "...."}, 6},
        {"full", {"####", "####", "####"}, 0},
        {"one hole", {"####", "#.##", "####"}, 4},
        {"checkerboard", {"#.#.", ".#.#", "#.#."}, 17},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Draw(c.Rows).GetEdgesCount(), c.Expected) << c.Name;
}

// The field weight cell by cell, as the bit masks must reproduce it.
double ReferenceWeight(const FieldState& s, const FiguresConfig& figures)
{
    // Places outside the field count as not filled, so an empty cell at the border gains no
    // neighbour there.
    const auto filled = [&s](int x, int y)
    { return x >= 0 && y >= 0 && x < s.SizeX() && y < s.SizeY() && !s.IsCellEmpty(x, y); };
    int boxFits = 0, hFits = 0, vFits = 0, fragmentation = 0;
    for (int y = 0; y < s.SizeY(); ++y)
    {
        int lineFilled = 0, neighbours = 0;
        for (int x = 0; x < s.SizeX(); ++x)
        {
            // Filled cells can be skipped in the fit counts because each reference shape contains
            // (0, 0) and so cannot start on one.
            if (!s.IsCellEmpty(x, y))
            {
                ++lineFilled;
                continue;
            }
            boxFits += s.CanPlaceInPosition(*figures.GetByID(FieldState::BOX_ID), x, y);
            hFits += s.CanPlaceInPosition(*figures.GetByID(FieldState::HORIZONTAL_LINE_ID), x, y);
            vFits += s.CanPlaceInPosition(*figures.GetByID(FieldState::VERTICAL_LINE_ID), x, y);
            neighbours += filled(x - 1, y) + filled(x + 1, y);
        }
        // A line adds its filled cells times the filled neighbours of its empty cells along that
        // line. The row .####### gives 7 * 1, and its first column gives the same in the pass
        // below, 14 in total.
        fragmentation += lineFilled * neighbours;
    }
    for (int x = 0; x < s.SizeX(); ++x)
    {
        int lineFilled = 0, neighbours = 0;
        for (int y = 0; y < s.SizeY(); ++y)
        {
            if (s.IsCellEmpty(x, y))
                neighbours += filled(x, y - 1) + filled(x, y + 1);
            else
                ++lineFilled;
        }
        fragmentation += lineFilled * neighbours;
    }
    // With more than two places for the box the lines no longer matter: 36 places give 56.
    // Otherwise lines and box are added up: no fit at all gives 16, a single box place 18. The
    // brackets should stay as they are, since regrouping floating-point sums can change the last
    // bit and the results are compared exactly.
    const double fit = boxFits > 2 ? boxFits + 20 : vFits / 3.0 + ((hFits / 3.0 + (2 * boxFits + 10)) + 3) + 3;
    const int empty = s.GetEmptyCellsCount();
    const int d = (empty - 32) * (empty - 32);
    // The squared distance from 32 empty cells lowers the weight on an emptier field and raises it
    // on a fuller one, by half instead of a fifth when no box fits. With 9 empty cells and room
    // for the box it is 23 * 23 / 5.
    const double fullness = empty >= 32 ? d / -5.0 : (boxFits >= 1 ? d / 5.0 : d * 0.5);
    return ((fragmentation - fit) + fullness) + 246;
}

int ReferenceEdges(const FieldState& s)
{
    int edges = 0;
    for (int x = 0; x < s.SizeX(); ++x)
        for (int y = 0; y < s.SizeY(); ++y)
            if (!s.IsCellEmpty(x, y))
                for (const auto& [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}})
                    edges += nx >= 0 && ny >= 0 && nx < s.SizeX() && ny < s.SizeY() && s.IsCellEmpty(nx, ny);
    return edges;
}

TEST(FieldStateWeightTest, HandWorkedFieldsGiveTheirWeights)
{
    const FiguresConfig figures = WeightShapes();
    struct Case
    {
        const char* Name;
        std::vector<std::string> Rows;
        // Written as a formula in the table and not as a rounded decimal, because it is compared
        // exactly. For the checkerboard, a row has 4 filled cells and its empty ones have 2 + 2 +
        // 2 + 1 = 7 filled neighbours, so 28 per line over 16 lines gives 448.
        double Expected;
    };
    const std::string full = "########";
    // Each expected value in the order of the sum: fragmentation - fit term, + fullness term, + 246.
    const Case cases[] = {
        // 64 empty cells, 36 places for the box.
        {"empty", std::vector<std::string>(8, "........"), ((0 - 56.0) + 1024 / -5.0) + 246},
        // One empty cell, no room for the box or a line.
        {"one hole in the corner", {".#######", full, full, full, full, full, full, full},
            ((14 - 16.0) + 961 * 0.5) + 246},
        // Nine empty cells, where the box fits once.
        {"box-sized hole", {"...#####", "...#####", "...#####", full, full, full, full, full},
            ((30 - 18.0) + 529 / 5.0) + 246},
        // Half the cells, and nothing fits.
        {"checkerboard", {"#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.",
                             ".#.#.#.#"},
            ((448 - 16.0) + 0 / -5.0) + 246},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Draw(c.Rows).GetWeight(figures), c.Expected) << c.Name;
    // The same empty field with its constants combined: 246 - 204.8 = 41.2, less 56. The decimal
    // is not exact in binary, hence the tolerance.
    EXPECT_NEAR(FieldState(8, 8).GetWeight(figures), 41.2 - 56, 1e-9);
}

TEST(FieldStateWeightTest, WeightAndEdgesFollowTheCellsAsTheRowsSeeThemAlsoInsideACollapse)
{
    const FiguresConfig figures = WeightShapes();
    // Besides the usual square there are unequal sides, which reveal swapped rows and columns, a
    // width of 1 that no box or horizontal line fits into, and the largest sides a mask can hold.
    for (const auto& [sizeX, sizeY] : {std::pair{8, 8}, std::pair{10, 6}, std::pair{1, 5}, std::pair{31, 31}})
    {
        for (FieldState& state : RandomFields(20, sizeX, sizeY, false))
        {
            EXPECT_EQ(state.GetWeight(figures), ReferenceWeight(state, figures)) << sizeX << " by " << sizeY;
            EXPECT_EQ(state.GetEdgesCount(), ReferenceEdges(state)) << sizeX << " by " << sizeY;
            // The box is the whole field, and full lines were allowed when the fields were drawn,
            // so the denser ones do collapse. Without a collapse the state is unchanged and a
            // second comparison would repeat the first.
            if (state.DoCollapses(0, 0, sizeX, sizeY) == 0)
                continue;
            // The column masks are out of step with the rows here, and the reference reads cells
            // through the rows. A weight that took its vertical part from the column masks would
            // differ.
            EXPECT_EQ(state.GetWeight(figures), ReferenceWeight(state, figures)) << "collapsed " << sizeX << " by " << sizeY;
            EXPECT_EQ(state.GetEdgesCount(), ReferenceEdges(state)) << "collapsed " << sizeX << " by " << sizeY;
        }
    }
}

TEST(FieldStateWeightTest, ACatalogueWithoutAReferenceShapeIsABrokenPrecondition)
{
    for (const int missing : {FieldState::BOX_ID, FieldState::HORIZONTAL_LINE_ID, FieldState::VERTICAL_LINE_ID})
    {
        FiguresConfig figures = WeightShapes();
        // One shape is removed at a time with the other two in place, so the exception is tied to
        // that shape. The field is empty, which shows that the lookup is required even when
        // nothing is filled.
        std::erase_if(figures.figuresList, [missing](const FigureConfig& shape) { return shape.ID == missing; });
        EXPECT_THROW(FieldState(8, 8).GetWeight(figures), std::invalid_argument) << "without shape " << missing;
    }
}

} // namespace
} // namespace bw
