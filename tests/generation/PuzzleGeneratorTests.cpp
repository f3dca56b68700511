// The generators that search combinations of placements: the death pair, the three-figure puzzle and the
// guaranteed trio, with the sets they deal, the generator they report and their reactions to a time-out.

#include "GeneratorTestSupport.h"

#include "generation/DeathGenerator.h"
#include "generation/ThreeFigurePuzzleGenerator.h"
#include "generation/ThreeGuaranteedFigureGenerator.h"

#include <gmock/gmock.h>

#include <set>

namespace bw::testing {
namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAre;

// AfterChecks adds one to this value, so it stops one short of the maximum. The maximum itself
// would wrap round to zero reads and the clock would be expired from the start.
constexpr std::size_t UNLIMITED = std::numeric_limits<std::size_t>::max() - 1;

// Only a horizontal domino fits, in the top-left corner, and it completes row 0 and column 0; nothing five cells
// long fits until row 0 is cleared.
const std::vector<std::string> DOMINO_CLEARS_ROW = {
    "..######",
    "#.######",
    "##.#####",
    "###.####",
    "####.###",
    "#####.##",
    "######.#",
    "#######.",
};

class DeathGeneratorTest : public GeneratorTest
{
protected:
    std::unique_ptr<Observed<DeathGenerator>> MakeGenerator(const std::vector<int>& figures)
    {
        auto generator = Make<DeathGenerator>({{"figuresList", FigureList(figures)}});
        // The link is set by hand after Make, and it points at a fixture member, which outlives
        // the generator that each test holds locally.
        generator->fallbackGenerator = &fallback;
        return generator;
    }

    // The base constructor has read the catalogue by the time this initialiser runs, so Shapes
    // finds real figures. None of the three is 16 or 2, which shows where the third dealt figure
    // came from.
    FixedSetGenerator fallback{Shapes({9, 10, 4})};
};

TEST_F(DeathGeneratorTest, DealsTheBlockedFigureThenTheClearingOneThenAFigureOfTheFallbacksSet)
{
    const auto generator = MakeGenerator({16, 2});
    FieldState field = Field(DOMINO_CLEARS_ROW);
    // The first two figures must be the same under each seed, since the field admits one pair;
    // just the third may vary. Three requests also give the fallback count checked at the end.
    for (std::uint64_t seed : {1u, 2u, 3u})
    {
        Random::InitState(seed);
        EXPECT_EQ(Request(*generator, field), generator.get());
        EXPECT_THAT(DealtIds(), ElementsAre(16, 2, AnyOf(9, 10, 4)));
    }
    // Placing figure 2 would clear row 0 and let figure 16 in. That it still does not fit shows
    // that the search left the caller's field as it was.
    EXPECT_FALSE(field.CanFitOnField(*Shape(16)));
    EXPECT_EQ(fallback.requests, 3);
}

struct DeathFallbackCase
{
    const char* Name;
    std::vector<std::string> Field;
    std::vector<int> Figures;
    // Budget checks that pass before the clock jumps. With 0 the request reads its start time and
    // the very first check is already over budget.
    std::size_t ChecksBeforeTimeout;
};

class DeathFallbackTest : public DeathGeneratorTest, public ::testing::WithParamInterface<DeathFallbackCase>
{
};

TEST_P(DeathFallbackTest, WithoutAPairItReturnsTheFallbackWithExactlyItsSet)
{
    const auto generator = MakeGenerator(GetParam().Figures);
    FieldState field = Field(GetParam().Field);
    // Created after the generator and the field, so that only reads made by the request count. Its
    // destructor takes the clock source away again, and the next test does not inherit it.
    ExpiringClock clock(ExpiringClock::AfterChecks(GetParam().ChecksBeforeTimeout));
    EXPECT_EQ(Request(*generator, field), &fallback);
    // The comparison is by figure pointer and order, so a blocked or clearing figure left in the
    // list by the failed search would show up here.
    EXPECT_EQ(dealt, fallback.Set());
    EXPECT_TRUE(generator->Said("failed, return fallback FixedSet"));
}

// Each case removes one condition for a pair: no figure is blocked, no figure can be placed, or
// the domino clears row 0 and column 0 but figure 7 still has no room. The last case has the pair
// of the successful test and lacks only time.
INSTANTIATE_TEST_SUITE_P(Fields, DeathFallbackTest,
    ::testing::Values(DeathFallbackCase{"EveryFigureFits", EMPTY_FIELD, {2, 4}, UNLIMITED},
        DeathFallbackCase{"NoFigureFits", ONE_GAP_PER_LINE, {4, 7}, UNLIMITED},
        DeathFallbackCase{"NoPlacementMakesRoom", DOMINO_CLEARS_ROW, {7, 2}, UNLIMITED},
        DeathFallbackCase{"TimeOutBeforeThePairIsFound", DOMINO_CLEARS_ROW, {16, 2}, 0}),
    [](const ::testing::TestParamInfo<DeathFallbackCase>& testInfo) { return std::string(testInfo.param.Name); });

// Only the vertical domino fits without completing a line anywhere. Two of them, one after the other, make room
// for the horizontal line of five and for the line of four by clearing one line, and for the box, the vertical
// line of five and the vertical line of four by clearing two.
const std::vector<std::string> PUZZLE_FIELD = {
    "#.#.##.#",
    "###...##",
    "#..#####",
    "#..#####",
    ".##.#.#.",
    "##.###.#",
    ".######.",
    ".#####..",
};

class ThreeFigurePuzzleTest : public GeneratorTest
{
protected:
    ThreeFigurePuzzleTest()
    {
        // Figure 7 leads the list, which matters for the time-out test: it is the first to yield a
        // solution, though not one of the best.
        generator = Make<ThreeFigurePuzzleGenerator>({{"figuresList", FigureList({7, 16, 1, 9, 10, 2, 3})}});
        generator->fallbackGenerator = &fallback;
    }

    std::unique_ptr<Observed<ThreeFigurePuzzleGenerator>> generator;
    FixedSetGenerator fallback{Shapes({2, 4, 6})};
};

// Vertical dominoes at both ends of rows 6 and 7 fill the two gaps of row 6, while row 7 keeps its
// gap at column 6. One line is cleared, and figures 16 and 9 fit in the emptied row. Figures 7, 1
// and 10 need two lines, so they must never be dealt.
TEST_F(ThreeFigurePuzzleTest, GivesOneOfThePuzzlesThatClearTheFewestLinesAndCountsIt)
{
    FieldState field = Field(PUZZLE_FIELD);
    std::set<int> mainFigures;
    // The pick between the two equal puzzles is random, so the request is repeated until both have
    // been seen. The fixture's fixed seed makes the outcome the same on each run.
    for (int puzzle = 1; puzzle <= 12; ++puzzle)
    {
        EXPECT_EQ(Request(*generator, field), generator.get());
        ASSERT_EQ(dealt.size(), 3u);
        EXPECT_THAT(DealtIds(), ElementsAre(AnyOf(16, 9), 3, 3));
        // The main figure is dealt first and must be blocked on the untouched field, otherwise the
        // set would be no puzzle.
        EXPECT_FALSE(field.CanFitOnField(*dealt.front()));
        EXPECT_EQ(save.PuzzleCount, puzzle);
        mainFigures.insert(dealt.front()->ID);
    }
    EXPECT_EQ(mainFigures, (std::set<int>{16, 9}));
    EXPECT_TRUE(generator->Said("success, find 2 solutions, pick random with index 0")
        || generator->Said("success, find 2 solutions, pick random with index 1"));
}

// On an empty field each listed figure fits, so there is nothing to make room for. The second
// request passes another fallback, which must be asked instead of the generator's own: the count
// of that one stays at 1.
TEST_F(ThreeFigurePuzzleTest, WithoutALargeFigureItFallsBackToTheOverrideWhenGivenAndCountsNoPuzzle)
{
    FieldState field = Field(EMPTY_FIELD);
    EXPECT_EQ(Request(*generator, field), &fallback);
    EXPECT_EQ(dealt, fallback.Set());
    EXPECT_TRUE(generator->Said("failed, return fallback FixedSet"));

    FixedSetGenerator override(Shapes({5, 5, 2}));
    EXPECT_EQ(Request(*generator, field, &override), &override);
    EXPECT_EQ(dealt, override.Set());
    EXPECT_EQ(fallback.requests, 1);
    EXPECT_EQ(save.PuzzleCount, 0);
}

TEST_F(ThreeFigurePuzzleTest, ATimeOutKeepsTheSolutionsFoundBeforeItAndFallsBackWithoutAny)
{
    FieldState field = Field(PUZZLE_FIELD);
    std::size_t checks = 0;
    // Looks for the smallest budget that yields a solution, allowing one more check on each round.
    // The clock lives inside the loop body, so its read count starts again at zero and the
    // previous clock is gone before the next one is installed.
    for (;; ++checks)
    {
        ExpiringClock clock(ExpiringClock::AfterChecks(checks));
        if (Request(*generator, field) == generator.get())
            break;
        ASSERT_TRUE(generator->Said("failed, no solutions, return fallback FixedSet"));
        ASSERT_EQ(save.PuzzleCount, 0);
    }
    // At least one round must have ended in the fallback, or the loop would not have shown a
    // time-out without solutions.
    ASSERT_GT(checks, 0u);
    // A full search prefers figures 16 and 9, which clear one line. Cut off after its first
    // solution, the generator has only figure 7, which clears two, and must deal that instead of
    // giving up.
    EXPECT_THAT(DealtIds(), ElementsAre(7, 3, 3));
    EXPECT_TRUE(generator->Said("timeout. solutions.Count = 1"));
    EXPECT_EQ(save.PuzzleCount, 1);
}

// A 3 by 3 room in the top-left corner, the rest of the field filled.
const std::vector<std::string> ROOM_OF_NINE = {
    "...#####",
    "...#####",
    "...#####",
    "########",
    "########",
    "########",
    "########",
    "########",
};

class ThreeGuaranteedTest : public GeneratorTest
{
protected:
    std::unique_ptr<Observed<ThreeGuaranteedFigureGenerator>> MakeGenerator(
        const std::vector<int>& mainFigures, const std::vector<int>& secondFigures)
    {
        auto generator = Make<ThreeGuaranteedFigureGenerator>(
            {{"mainFiguresList", FigureList(mainFigures)}, {"secondFiguresList", FigureList(secondFigures)}});
        generator->fallbackGenerator = &fallback;
        return generator;
    }

    FixedSetGenerator fallback{Shapes({16, 1, 16})};
};

TEST_F(ThreeGuaranteedTest, DealsThreeMainFiguresDrawnAtRandomWhenTheyFitTogether)
{
    const auto generator = MakeGenerator({4, 6, 8}, {5, 2, 3});
    FieldState field = Field(EMPTY_FIELD);
    std::set<std::vector<int>> orders;
    // The main list has exactly three entries, so the set is the same each time and only its order
    // can change. More than one order over the 20 requests proves that the draw is random.
    for (int set = 0; set < 20; ++set)
    {
        EXPECT_EQ(Request(*generator, field), generator.get());
        EXPECT_THAT(DealtIds(), UnorderedElementsAre(4, 6, 8));
        orders.insert(DealtIds());
    }
    EXPECT_GT(orders.size(), 1u);
    EXPECT_TRUE(generator->Said("success with first list"));
}

struct GuaranteedCase
{
    const char* Name;
    std::vector<std::string> Field;
    std::vector<int> MainFigures;
    std::vector<int> SecondFigures;
    std::size_t ChecksBeforeTimeout;
    // Empty when the fallback's set is expected.
    std::vector<int> Expected;
};

class ThreeGuaranteedCaseTest : public ThreeGuaranteedTest, public ::testing::WithParamInterface<GuaranteedCase>
{
};

TEST_P(ThreeGuaranteedCaseTest, DealsTheFirstSecondListTrioThatFitsTogetherElseTheFallbacksSet)
{
    const auto generator = MakeGenerator(GetParam().MainFigures, GetParam().SecondFigures);
    FieldState field = Field(GetParam().Field);
    ExpiringClock clock(ExpiringClock::AfterChecks(GetParam().ChecksBeforeTimeout));
    BaseGenerator* result = Request(*generator, field);
    if (GetParam().Expected.empty())
    {
        EXPECT_EQ(result, &fallback);
        EXPECT_EQ(dealt, fallback.Set());
    }
    else
    {
        EXPECT_EQ(result, generator.get());
        EXPECT_THAT(DealtIds(), ElementsAreArray(GetParam().Expected));
        EXPECT_TRUE(generator->Said("success with second list"));
    }
}

// In the room of nine cells, figures 4 and 6 take 4 + 3 = 7, leaving no place for figure 7 beside
// them. The second list is then searched in its own order: trios with figure 7 are passed over,
// and 5, 2 and 3 need only 1 + 2 + 2 = 5 cells. Figures 16 and 1 are five cells long and cannot
// enter the room at all. In the time-out case the main trio would fit, yet the answer is the
// fallback, not a second-list trio.
INSTANTIATE_TEST_SUITE_P(Fields, ThreeGuaranteedCaseTest,
    ::testing::Values(GuaranteedCase{"MainFiguresTooLargeTogether", ROOM_OF_NINE, {7, 4, 6}, {7, 5, 2, 3}, UNLIMITED,
                          {5, 2, 3}},
        GuaranteedCase{"OnlyTwoMainFiguresFit", ROOM_OF_NINE, {7, 4, 16}, {5, 2, 3}, UNLIMITED, {5, 2, 3}},
        GuaranteedCase{"FewerThanThreeSecondFiguresFit", ROOM_OF_NINE, {7, 4, 6}, {5, 16, 1, 2}, UNLIMITED, {}},
        GuaranteedCase{"NoSecondTrioFitsTogether", ROOM_OF_NINE, {7, 4, 6}, {7, 4, 6}, UNLIMITED, {}},
        GuaranteedCase{"TimeOutOnTheMainTrio", EMPTY_FIELD, {4, 6, 8}, {5, 2, 3}, 0, {}}),
    [](const ::testing::TestParamInfo<GuaranteedCase>& testInfo) { return std::string(testInfo.param.Name); });

} // namespace
} // namespace bw::testing
