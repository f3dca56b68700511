/*
 * Runs the puzzle solver on drawn live fields and compares the figure ids it appends with answers
 * worked out by hand. Each test writes the search settings as JSON, reads them into a
 * configuration that already holds the shipped shapes, and builds a generator on it before calling
 * Get. The solver looks for small figures that complete a line and so make room for a large one
 * that did not fit before. It works on its own copy of the field, which must match the live field
 * again after the call. The last tests check which settings are refused on reading.
 */
#include "generation/PuzzleSolverGenerator.h"

#include "LiveFieldTestSupport.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "generation/PuzzleSolverGeneratorConfig.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace bw {
namespace {

using namespace testing;

// Orders in which the eight row or column indexes are tried. Which one is drawn decides which of
// several solutions is met first.
const std::vector<int> ASCENDING = {0, 1, 2, 3, 4, 5, 6, 7};
const std::vector<int> DESCENDING = {7, 6, 5, 4, 3, 2, 1, 0};

// No run of five empty cells anywhere, and no single domino or line of three completes a line.
const std::vector<std::string> NO_PAIR = {
    "#..#..#.", ".#..#..#", "#..#..#.", ".#..#..#", "#..#..#.", ".#..#..#", "#..#..#.", ".#..#..#"};
// Row 0 is completed by a domino and a line of three, row 7 by two dominoes; either clear frees a row for the line
// of five.
const std::vector<std::string> TWO_PUZZLES = {
    "..#...##", ".#..#..#", "#..#..#.", ".#..#..#", "#..#..#.", ".#..#..#", "#..#..#.", "##..##.."};
// Row 3 is completed by a line of three alone, row 7 by two dominoes.
const std::vector<std::string> ONE_PIECE_OR_TWO = {
    "#..#..#.", ".#..#..#", "#..#..#.", "##...###", "#..#..#.", ".#..#..#", "#..#..#.", "##..##.."};

struct PuzzleCase
{
    const char* name;
    std::vector<std::string> rows;
    std::vector<int> small;
    std::vector<int> large;
    // How many small figures are placed before the large one is tried, 1 or 2 here.
    int iterations;
    std::vector<int> order;
    // Small figures in reverse order of placement, then the large one; empty when there is no
    // puzzle.
    std::vector<int> expected;
};

// Takes several orders because the generator draws among them. Passing just one removes the chance
// from the search and makes its result predictable.
nlohmann::json PuzzleConfig(const std::vector<int>& small, const std::vector<int>& large, int iterations,
    const std::vector<std::vector<int>>& orders)
{
    nlohmann::json orderLists = nlohmann::json::array();
    for (const std::vector<int>& order : orders)
        orderLists.push_back({{"list", order}});
    return {{"figuresToSolveList", FigureList(small)}, {"notFitFiguresList", FigureList(large)},
        {"m_puzzleSolverIterations", iterations}, {"m_orderLists", orderLists}};
}

std::unique_ptr<GameConfig> ConfigWithPuzzles(const nlohmann::json& puzzles)
{
    auto config = ConfigWithBestFitList({});
    ReadValue(puzzles, config->puzzleSolverGeneratorConfig);
    return config;
}

TEST(PuzzleSolverGeneratorTest, AppendsTheFirstSolutionInTheDrawnOrderThenTheLargeFigure)
{
    // In TWO_PUZZLES the ascending order starts at row 0, where the domino fills cells 0 and 1 and
    // the line of three fills 3 to 5. The piece placed last is listed first, so swapping the
    // candidates swaps the answer. The descending order reaches row 7 first and finds dominoes at
    // 2 and 6. Figure 1 is skipped there because column 2 is empty from row 1 down, so it fits
    // without any clearing.
    const PuzzleCase cases[] = {
        {"EverythingFitsOnAnEmptyField", std::vector<std::string>(8, "........"), {DOMINO_H, LINE3_H}, {LINE5_H, 7},
            2, ASCENDING, {}},
        {"NoPairCompletesALine", NO_PAIR, {DOMINO_H, LINE3_H}, {LINE5_H}, 2, ASCENDING, {}},
        {"ThePlacedSecondComesFirst", TWO_PUZZLES, {DOMINO_H, LINE3_H}, {LINE5_H}, 2, ASCENDING,
            {LINE3_H, DOMINO_H, LINE5_H}},
        {"CandidateOrderDecidesWhichIsPlacedFirst", TWO_PUZZLES, {LINE3_H, DOMINO_H}, {LINE5_H}, 2, ASCENDING,
            {DOMINO_H, LINE3_H, LINE5_H}},
        {"AnotherOrderFindsAnotherSolution", TWO_PUZZLES, {DOMINO_H, LINE3_H}, {LINE5_H}, 2, DESCENDING,
            {DOMINO_H, DOMINO_H, LINE5_H}},
        {"ALargeFigureThatFitsIsNoPuzzle", TWO_PUZZLES, {DOMINO_H}, {1, LINE5_H}, 2, DESCENDING,
            {DOMINO_H, DOMINO_H, LINE5_H}},
        {"WithTwoPiecesOneThatCompletesALineAloneIsLeftOut", ONE_PIECE_OR_TWO, {LINE3_H, DOMINO_H}, {LINE5_H}, 2,
            ASCENDING, {DOMINO_H, DOMINO_H, LINE5_H}},
        {"WithOnePieceOnlyOneThatCompletesALineServes", ONE_PIECE_OR_TWO, {DOMINO_H, LINE3_H}, {LINE5_H}, 1,
            ASCENDING, {LINE3_H, LINE5_H}},
    };
    for (const PuzzleCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        DrawnField field(c.rows);
        const auto config = ConfigWithPuzzles(PuzzleConfig(c.small, c.large, c.iterations, {c.order}));
        PuzzleSolverGenerator generator(*config);
        GeneratedFigures figures;
        generator.Get(field.field, figures);
        EXPECT_EQ(Ids(figures), c.expected);
        // Stops the test here if no copy exists, since the next line dereferences it.
        ASSERT_NE(generator.FieldCopy(), nullptr);
        EXPECT_EQ(*generator.FieldCopy(), field.Copy()) << "every placement and clear is taken back";
    }
}

// Two lists for rows and columns give four combinations, but only two different solutions may come
// out, and both must. The seed keeps the 20 draws repeatable.
TEST(PuzzleSolverGeneratorTest, DrawsTheRowOrderAndTheColumnOrderAtEveryCall)
{
    DrawnField field(TWO_PUZZLES);
    const auto config =
        ConfigWithPuzzles(PuzzleConfig({DOMINO_H, LINE3_H}, {LINE5_H}, 2, {ASCENDING, DESCENDING}));
    PuzzleSolverGenerator generator(*config);
    std::set<std::vector<int>> solutions;
    Random::InitState(99);
    for (int call = 0; call < 20; ++call)
    {
        GeneratedFigures figures;
        generator.Get(field.field, figures);
        solutions.insert(Ids(figures));
        // The same generator serves all the calls, so a piece left on its copy by one search would
        // be caught before the next.
        EXPECT_EQ(*generator.FieldCopy(), field.Copy());
    }
    const std::set<std::vector<int>> expected = {{LINE3_H, DOMINO_H, LINE5_H}, {DOMINO_H, DOMINO_H, LINE5_H}};
    EXPECT_EQ(solutions, expected);
}

// Unknown ids stand first in both lists, so the solution is found only if the search carries on
// past them. The inner block ends the first log capture before the second begins.
TEST(PuzzleSolverGeneratorTest, ACatalogueGapOrAMissingOrderIsLoggedAndSkipped)
{
    DrawnField field(TWO_PUZZLES);
    {
        const auto config = ConfigWithPuzzles(PuzzleConfig({999, DOMINO_H}, {998, LINE5_H}, 2, {DESCENDING}));
        PuzzleSolverGenerator generator(*config);
        GeneratedFigures figures;
        LogCapture log;
        generator.Get(field.field, figures);
        EXPECT_EQ(Ids(figures), (std::vector<int>{DOMINO_H, DOMINO_H, LINE5_H}));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "PuzzleSolverGenerator: there is no figure with id = 999"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "PuzzleSolverGenerator: there is no figure with id = 998"));
    }
    // The solver's settings are never read here and keep their defaults, which hold no order list.
    // The call must then append nothing and report an error.
    const auto unread = ConfigWithBestFitList({});
    PuzzleSolverGenerator generator(*unread);
    GeneratedFigures figures;
    LogCapture log;
    generator.Get(field.field, figures);
    EXPECT_TRUE(figures.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PuzzleSolverGenerator: there is no order list to search in"));
}

TEST(PuzzleSolverGeneratorConfigTest, ASearchThatCannotFillATrayIsAReadingError)
{
    // Each entry pairs broken settings with the path the error must name. Iteration counts 3 and 0
    // are refused, as is having no order. An order must hold each index below its length once: {0,
    // 2, 3} lacks 1, {1, 1, 0} repeats 1 and lacks 2, and an empty one is refused too. The index
    // in the path tells which order is at fault.
    const std::pair<const char*, nlohmann::json> broken[] = {
        {"m_puzzleSolverIterations", PuzzleConfig({DOMINO_H}, {LINE5_H}, 3, {ASCENDING})},
        {"m_puzzleSolverIterations", PuzzleConfig({DOMINO_H}, {LINE5_H}, 0, {ASCENDING})},
        {"m_orderLists", PuzzleConfig({DOMINO_H}, {LINE5_H}, 2, {})},
        {"m_orderLists[1].list", PuzzleConfig({DOMINO_H}, {LINE5_H}, 2, {ASCENDING, {0, 2, 3}})},
        {"m_orderLists[0].list", PuzzleConfig({DOMINO_H}, {LINE5_H}, 2, {{1, 1, 0}})},
        {"m_orderLists[0].list", PuzzleConfig({DOMINO_H}, {LINE5_H}, 2, {{}})},
    };
    for (const auto& [path, json] : broken)
    {
        PuzzleSolverGeneratorConfig config;
        try
        {
            ReadValue(json, config);
            // Reached only when reading did not throw, which is the failure being tested for.
            ADD_FAILURE() << json.dump() << " was read";
        }
        catch (const JsonReadError& error)
        {
            EXPECT_EQ(error.Path(), path) << json.dump();
        }
    }
}

TEST(PuzzleSolverGeneratorConfigTest, TheShippedSearchReadsWithOrdersForAnEightByEightField)
{
    PuzzleSolverGeneratorConfig config;
    ReadValue(ShippedConfigJson("PuzzleSolverGeneratorConfig.json"), config);
    EXPECT_EQ(config.PuzzleSolverIterations(), 2);
    // Without this an empty list would pass the loop below unchecked.
    ASSERT_FALSE(config.OrderLists().empty());
    for (const PuzzleSolverGeneratorConfig::OrderList& order : config.OrderLists())
        EXPECT_EQ(order.list.size(), 8u);
}

} // namespace
} // namespace bw
