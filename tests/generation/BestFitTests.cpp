/*
 * Checks three ways of choosing the next figure: the candidate that completes the most lines, a
 * weighted draw among shapes that fit the field, and a weighted draw that takes no field. Fields
 * are drawn as rows of text, with '#' for a filled slot and '.' for an empty one. In the weighted
 * tests at most one ID can come out of a draw, which lets random results be compared with exact
 * values. Failures are checked through captured error lines as well as missing figures.
 */
#include "generation/FindBestFigureGenerator.h"
#include "generation/FitOnFieldFigureGenerator.h"
#include "generation/RandomFigureGenerator.h"

#include "LiveFieldTestSupport.h"
#include "engine/Log.h"
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace bw {
namespace {

using namespace testing;

const std::vector<std::string> EMPTY(8, "........");

// ---- Find best figure -----------------------------------------------------------------------------------------

struct FindBestCase
{
    const char* name;
    std::vector<std::string> rows;
    std::vector<int> candidates;
    int expected;
};

// Rows 5 to 7 lack only column 0: the vertical domino completes 2 rows, the vertical lines of 3 and 4 complete 3.
const std::vector<std::string> THREE_ROWS_OPEN_AT_THE_LEFT = {
    "........", "........", "........", "........", "........", ".#######", ".#######", ".#######"};
// A single cell completes row 7 and column 0 together; the horizontal domino completes row 3 alone.
const std::vector<std::string> CROSS_AND_ROW = {
    "#.......", "#.......", "#.......", "####..##", "#.......", "#.......", "#.......", ".#######"};

TEST(FindBestFigureGeneratorTest, ReturnsTheFirstCandidateCompletingTheMostLines)
{
    // In THREE_ROWS_OPEN_AT_THE_LEFT the vertical line of 4 covers rows 4 to 7 and completes rows
    // 5 to 7, the same 3 as the vertical line of 3. Swapping the two shows that list order decides
    // a tie, while DOMINO_V with 2 loses although it comes first.
    const FindBestCase cases[] = {
        {"EmptyField", EMPTY, {CELL, DOMINO_H, LINE3_V, LINE5_H}, -1},
        {"FirstOfEqualBestWins", THREE_ROWS_OPEN_AT_THE_LEFT, {DOMINO_V, LINE3_V, LINE4_V}, LINE3_V},
        {"FirstOfEqualBestWinsReordered", THREE_ROWS_OPEN_AT_THE_LEFT, {DOMINO_V, LINE4_V, LINE3_V}, LINE4_V},
        {"MoreLinesBeatAnEarlierCandidate", THREE_ROWS_OPEN_AT_THE_LEFT, {CELL, DOMINO_V}, DOMINO_V},
        {"RowAndColumnCountTwo", CROSS_AND_ROW, {DOMINO_H, CELL}, CELL},
        {"OneLineIsEnough", CROSS_AND_ROW, {DOMINO_H}, DOMINO_H},
        {"ACandidateThatFitsNowhereScoresNothing", {"########", "#######.", "########", "########", "########",
             "########", "########", "########"}, {DOMINO_H, LINE3_V}, -1},
        {"AShapeSpanningTheFieldCompletesALineOnAnEmptyField", {".....", ".....", ".....", ".....", "....."},
            {DOMINO_H, LINE5_H}, LINE5_H},
    };
    for (const FindBestCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        DrawnField field(c.rows);
        const auto config = ConfigWithBestFitList(c.candidates);
        FindBestFigureGenerator generator(*config);
        const FigureConfig* chosen = generator.Get(field.field);
        EXPECT_EQ(chosen == nullptr ? -1 : chosen->ID, c.expected);
        // The copy must exist and match the field even when no figure was chosen, because a trial
        // placement left behind would count as filled slots for the next candidate.
        ASSERT_NE(generator.FieldCopy(), nullptr);
        EXPECT_EQ(*generator.FieldCopy(), field.Copy()) << "every trial placement is taken back";
    }
}

TEST(FindBestFigureGeneratorTest, RefillsItsCopyFromTheFieldAtEveryCall)
{
    DrawnField field(THREE_ROWS_OPEN_AT_THE_LEFT);
    const auto config = ConfigWithBestFitList({LINE3_V, DOMINO_H});
    FindBestFigureGenerator generator(*config);
    ASSERT_NE(generator.Get(field.field), nullptr);

    // Rows 5 to 7 now lack two cells each: only the domino completes one of them.
    for (int y = 5; y < 8; ++y)
        ASSERT_TRUE(field.Slot(1, y).Collapse());
    // A copy left from the first call would still show column 0 as the only gap, and LINE3_V,
    // first in the list, would win with 3 rows. On the changed field it completes none and the
    // domino completes 1.
    const FigureConfig* chosen = generator.Get(field.field);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->ID, DOMINO_H);
    EXPECT_EQ(*generator.FieldCopy(), field.Copy());
}

TEST(FindBestFigureGeneratorTest, SkipsACandidateMissingFromTheCatalogueWithAnErrorLine)
{
    DrawnField field(THREE_ROWS_OPEN_AT_THE_LEFT);
    const auto config = ConfigWithBestFitList({999, LINE3_V});
    FindBestFigureGenerator generator(*config);
    LogCapture log;
    const FigureConfig* chosen = generator.Get(field.field);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->ID, LINE3_V);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "FindBestFigureGenerator: there is no figure with id = 999"));
}

// ---- Fit on field ---------------------------------------------------------------------------------------------

// Only a cell, a horizontal domino and nothing larger fit: columns 0 and 1 of row 0 are the only empty cells.
const std::vector<std::string> ROOM_FOR_A_DOMINO = {
    "..######", "########", "########", "########", "########", "########", "########", "########"};

// Gives each test a field with two empty slots and a fixed random seed, so the drawn sequence
// repeats from run to run. Tests differ in the groups, score and count they pass to Draw.
class FitOnFieldTest : public ::testing::Test
{
protected:
    FitOnFieldTest() { Random::InitState(20240611); }

    // Builds a new generator on each call, while the random state runs on from the previous call.
    // A draw that finds no figure leaves the returned list shorter than count.
    std::vector<int> Draw(const nlohmann::json& groups, int score, int count)
    {
        FitOnFieldFigureGenerator generator(*config, Weights(groups));
        GeneratedFigures figures;
        generator.Get(field.field, score, figures, count);
        return Ids(figures);
    }

    std::unique_ptr<GameConfig> config = ConfigWithBestFitList({});
    DrawnField field{ROOM_FOR_A_DOMINO};
};

std::set<int> Distinct(const std::vector<int>& ids)
{
    return {ids.begin(), ids.end()};
}

TEST_F(FitOnFieldTest, DrawsOnlyFittingShapesThatTheGroupWeighsAboveZero)
{
    const nlohmann::json groups = nlohmann::json::parse(
        R"([{"score": 100, "weights": [{"ID": 4, "Weight": 50}, {"ID": 5, "Weight": 0}, {"ID": 2, "Weight": 1}]}])");
    LogCapture log;
    // The square holds 50 of the total weight 51, so if shapes that do not fit stayed in the draw,
    // 60 draws would almost surely show it. The size of 60 also shows that each draw gave a
    // figure.
    const std::vector<int> ids = Draw(groups, 0, 60);
    EXPECT_EQ(ids.size(), 60u);
    EXPECT_EQ(Distinct(ids), std::set<int>{DOMINO_H}) << "the square does not fit, the cell weighs 0";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    const nlohmann::json noEntryForTheDomino = nlohmann::json::parse(
        R"([{"score": 100, "weights": [{"ID": 5, "Weight": 1}, {"ID": 7, "Weight": 9}]}])");
    EXPECT_EQ(Distinct(Draw(noEntryForTheDomino, 0, 60)), std::set<int>{CELL}) << "a fitting shape needs an entry";
}

TEST_F(FitOnFieldTest, DrawsFromTheFirstGroupAboveTheScoreElseTheLast)
{
    const nlohmann::json groups = nlohmann::json::parse(R"([{"score": 100, "weights": [{"ID": 2, "Weight": 1}]},
        {"score": 500, "weights": [{"ID": 5, "Weight": 1}]}])");
    // The score limit of a group is exclusive: 99 takes the first group, 100 already takes the
    // second. 5000 is above both limits and falls back to the last.
    const std::pair<int, int> cases[] = {{0, DOMINO_H}, {99, DOMINO_H}, {100, CELL}, {499, CELL}, {5000, CELL}};
    for (const auto& [score, expected] : cases)
        EXPECT_EQ(Draw(groups, score, 3), std::vector<int>(3, expected)) << "score " << score;
}

TEST_F(FitOnFieldTest, EachDrawWithoutAFigureIsLoggedWithTheNumberOfCollectedShapes)
{
    struct Case
    {
        const char* name;
        const char* groups;
        const char* line;
    };
    // The number in the message counts shapes that fit and have an entry, before weights are
    // considered. The cell counts even with weight 0, giving 1, while shape 4 does not fit and is
    // left out. A lone group needs no score, since it also serves as the last.
    const Case cases[] = {
        {"OnlyAZeroWeight", R"([{"weights": [{"ID": 5, "Weight": 0}, {"ID": 4, "Weight": 3}]}])", "= 1"},
        {"NothingFits", R"([{"weights": [{"ID": 4, "Weight": 3}, {"ID": 7, "Weight": 1}]}])", "= 0"},
        {"NoGroup", "[]", "= 0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_TRUE(Draw(nlohmann::json::parse(c.groups), 0, 3).empty());
        EXPECT_EQ(log.Count(LogLevel::Error), 3u);
        EXPECT_TRUE(log.Contains(LogLevel::Error,
            std::string("Something wrong, figure wasn't added into list! m_filteredWeights.Count ") + c.line));
    }
}

TEST_F(FitOnFieldTest, ACountOfZeroOrBelowDrawsAndLogsNothing)
{
    // Shape 4 does not fit, so even one draw would log an error; an empty log shows that no draw
    // was tried.
    const nlohmann::json groups = nlohmann::json::parse(R"([{"weights": [{"ID": 4, "Weight": 3}]}])");
    for (const int count : {0, -1})
    {
        LogCapture log;
        EXPECT_TRUE(Draw(groups, 0, count).empty()) << count;
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << count;
    }
}

// ---- Random figure --------------------------------------------------------------------------------------------

TEST(RandomFigureGeneratorTest, DrawsByWeightFromTheGroupOfTheScore)
{
    Random::InitState(7);
    const auto config = ConfigWithBestFitList({});
    // Each group has one figure with a weight above zero, so the expected ID does not depend on
    // the random state.
    const RandomFigureGenerator generator(*config, Weights(nlohmann::json::parse(R"([
        {"score": 100, "weights": [{"ID": 5, "Weight": 0}, {"ID": 2, "Weight": 1}]},
        {"score": 500, "weights": [{"ID": 3, "Weight": 2}, {"ID": 16, "Weight": 0}]}])")));
    const std::pair<int, int> cases[] = {{0, DOMINO_H}, {99, DOMINO_H}, {100, DOMINO_V}, {9999, DOMINO_V}};
    for (const auto& [score, expected] : cases)
    {
        std::set<int> drawn;
        for (int i = 0; i < 40; ++i)
        {
            const FigureConfig* figure = generator.Get(score);
            // A missing figure goes into the set as -1, so a single failed draw among the 40
            // breaks the comparison.
            drawn.insert(figure == nullptr ? -1 : figure->ID);
        }
        EXPECT_EQ(drawn, std::set<int>{expected}) << "score " << score;
    }
}

TEST(RandomFigureGeneratorTest, WeightsThatLeaveNothingToDrawGiveNoneWithTheirErrorLine)
{
    struct Case
    {
        const char* name;
        const char* groups;
        const char* line;
    };
    // Having no group at all and having a group whose weights add up to 0 are reported with
    // different lines. A group without entries belongs to the second kind.
    const Case cases[] = {
        {"NoGroup", "[]", "Impossible! Check weights !"},
        {"AllZero", R"([{"weights": [{"ID": 2, "Weight": 0}, {"ID": 3, "Weight": 0}]}])", "SOMETHING WRONG!"},
        {"EmptyGroup", R"([{"weights": []}])", "SOMETHING WRONG!"},
    };
    const auto config = ConfigWithBestFitList({});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const RandomFigureGenerator generator(*config, Weights(nlohmann::json::parse(c.groups)));
        // Capturing starts after the generator is built, so the expected line has to come from Get
        // and not from the construction.
        LogCapture log;
        EXPECT_EQ(generator.Get(0), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.line));
    }
}

} // namespace
} // namespace bw
