// The generators that score single placements: weighted random figures, figures that complete no line, the most
// ragged and the tidiest placements, and the rescue set.

#include "GeneratorTestSupport.h"

#include "generation/MaxEdgesCountGenerator.h"
#include "generation/MinEdgesCountGenerator.h"
#include "generation/RandomGenerator.h"
#include "generation/RandomWithoutCollapseGenerator.h"
#include "generation/SavePlayerGenerator.h"

#include <gmock/gmock.h>

#include <set>
#include <utility>

namespace bw::testing {
namespace {

using ::testing::AnyOf;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Builds one score group in the shape the weights setting takes, an object with a score and a list
// of ID and Weight entries. List order is kept, which matters to the test that caps how many
// entries take part.
nlohmann::json Group(int score, const std::vector<std::pair<int, int>>& weights)
{
    // Starts as an explicit array because a default json value is null, and an empty weight list
    // would then be written as null instead of an empty list.
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& [id, weight] : weights)
        entries.push_back({{"ID", id}, {"Weight", weight}});
    return {{"score", score}, {"weights", entries}};
}

class RandomGeneratorTest : public GeneratorTest
{
protected:
    // The list count caps how many positive weights enter the draw. Its default of 31 is above
    // what the small groups here need, so just the cap test reaches it.
    std::unique_ptr<Observed<RandomGenerator>> MakeRandom(
        const nlohmann::json& weights, const nlohmann::json& fallbackList, int randomListCount = 31)
    {
        return Make<RandomGenerator>(
            {{"m_randomListCount", randomListCount}, {"m_fallbackList", fallbackList}, {"m_weights", weights}});
    }
};

// A group applies while the score is below its own number: 99 still draws from the group of 100,
// while 100 already moves on to the group of 300. From 600 on no group lies above the score, so
// the last one stays in force.
TEST_F(RandomGeneratorTest, TheFirstGroupAboveTheScoreAppliesAndTheLastOneOnceTheScoreHasPassedThemAll)
{
    const auto generator = MakeRandom(
        nlohmann::json::array({Group(100, {{2, 1}}), Group(300, {{3, 1}}), Group(600, {{4, 1}})}), FigureList({5, 6}));
    const std::vector<std::pair<int, int>> scoreToShape{
        {0, 2}, {99, 2}, {100, 3}, {299, 3}, {300, 4}, {599, 4}, {600, 4}, {100000, 4}};
    FieldState field = Field(EMPTY_FIELD);
    for (const auto& [score, shape] : scoreToShape)
    {
        save.Score = score;
        EXPECT_EQ(Request(*generator, field), generator.get());
        // Each group holds a single shape, so all three draws come out equal and the middle one is
        // exchanged for a fallback figure. The outer two slots show which group was used.
        EXPECT_THAT(DealtIds(), ElementsAre(shape, AnyOf(5, 6), shape)) << "score " << score;
    }
}

// The zero and the negative weight must neither be drawn nor use up the cap. After them come 31
// entries of weight 1, which fill the default cap exactly, so the heavy figure 7 is the 32nd
// positive entry and comes in just when the cap is 32.
TEST_F(RandomGeneratorTest, OnlyTheFirstPositiveWeightsUpToTheListCountTakePartInTheDraw)
{
    std::vector<std::pair<int, int>> weights{{2, 0}, {3, -4}};
    for (int i = 0; i < 31; ++i)
        weights.emplace_back(i % 2 == 0 ? 4 : 6, 1);
    weights.emplace_back(7, 1000);
    const auto capped = MakeRandom(nlohmann::json::array({Group(100, weights)}), FigureList({8, 9}));
    const auto wider = MakeRandom(nlohmann::json::array({Group(100, weights)}), FigureList({8, 9}), 32);

    FieldState field = Field(EMPTY_FIELD);
    std::multiset<int> drawnWithCap;
    std::multiset<int> drawnWithoutCap;
    for (int set = 0; set < 100; ++set)
    {
        // The outer slots alone are collected, since the middle one may hold a fallback figure
        // when all three draws agree.
        Request(*capped, field);
        drawnWithCap.insert(dealt.front()->ID);
        drawnWithCap.insert(dealt.back()->ID);
        EXPECT_THAT(dealt[1]->ID, AnyOf(4, 6, 8, 9));
        Request(*wider, field);
        drawnWithoutCap.insert(dealt.front()->ID);
    }
    EXPECT_THAT(drawnWithCap, Each(AnyOf(4, 6)));
    EXPECT_GT(drawnWithCap.count(4), 0u);
    EXPECT_GT(drawnWithCap.count(6), 0u);
    // With a cap of 32, figure 7 has 1000 of a total weight of 1031, about 97 percent, so more
    // than 90 of 100 draws leaves room for chance. Were the two skipped entries counted, 7 would
    // be the 34th and not come up at all.
    EXPECT_GT(drawnWithoutCap.count(7), 90u);
}

// The weights can yield nothing but figure 2, and two of the three fallback entries are 2 as well.
// The replacement has to pass over them and take 9. Twenty rounds keep a plain random pick, which
// would hit 9 one time in three, from passing by luck.
TEST_F(RandomGeneratorTest, ThreeEqualShapesGetASecondFigureOfAnotherShapeFromTheFallbackList)
{
    const auto generator = MakeRandom(nlohmann::json::array({Group(100, {{2, 5}})}), FigureList({2, 2, 9}));
    FieldState field = Field(EMPTY_FIELD);
    for (int set = 0; set < 20; ++set)
    {
        Request(*generator, field);
        EXPECT_THAT(DealtIds(), ElementsAre(2, 9, 2));
    }
}

// Gives the generator a fallback whose set is three times 16, an id that appears in none of the
// pools here, so a 16 in the dealt set marks a slot that was not replaced.
class RandomWithoutCollapseTest : public GeneratorTest
{
protected:
    std::unique_ptr<Observed<RandomWithoutCollapseGenerator>> MakeGenerator(std::initializer_list<int> pool)
    {
        auto generator = Make<RandomWithoutCollapseGenerator>({{"figuresList", FigureList(pool)}});
        generator->fallbackGenerator = &fallback;
        return generator;
    }

    // The generator holds a pointer to this object. As a fixture member it outlives the
    // generators, which are locals of the test bodies.
    FixedSetGenerator fallback{Shapes({16, 16, 16})};
};

// Figure 5 is a single cell that fits the gaps but completes a line there, and the other two find
// no room. No slot is replaced, yet the request still returns this generator and not the fallback
// that supplied the figures.
TEST_F(RandomWithoutCollapseTest, WhenEveryPlaceableCandidateCompletesALineTheFallbacksSetStaysButItReportsItself)
{
    const auto generator = MakeGenerator({5, 2, 4});
    FieldState field = Field(ONE_GAP_PER_LINE);
    EXPECT_EQ(Request(*generator, field), generator.get());
    EXPECT_THAT(DealtIds(), ElementsAre(16, 16, 16));
    EXPECT_TRUE(generator->Said("0 items replaced"));
}

// Three figures are too few to complete a line from an empty field, so no candidate is turned down
// for that reason and the three ids must differ.
TEST_F(RandomWithoutCollapseTest, EverySlotGetsADifferentCandidateWhenNoneCanCompleteALine)
{
    const auto generator = MakeGenerator({2, 3, 4, 6, 8});
    FieldState field = Field(EMPTY_FIELD);
    for (int set = 0; set < 10; ++set)
    {
        EXPECT_EQ(Request(*generator, field), generator.get());
        const std::vector<int> ids = DealtIds();
        EXPECT_THAT(ids, Each(AnyOf(2, 3, 4, 6, 8)));
        EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 3u);
    }
    // The fallback is asked once per request even though all its figures get replaced: its set is
    // the starting point, not a last resort.
    EXPECT_EQ(fallback.requests, 10);
}

// Free cells: a 2 by 2 block in the top-left corner and single cells that touch nothing free; every row and column
// keeps a free cell outside the block, so nothing placed in the block completes a line.
const std::vector<std::string> ONE_BLOCK_FREE = {
    "..#.####",
    "..####.#",
    "####.###",
    "##.###.#",
    "#.######",
    "###.###.",
    ".#######",
    "#####.##",
};

// Whichever figure is chosen first takes up room in the block, and the other one no longer fits
// beside it, so the last two slots keep their 16. If the chosen figure were taken off the field
// between slots, a second slot would be replaced too. The seeds vary the random choice.
TEST_F(RandomWithoutCollapseTest, AChosenFigureStaysOnTheFieldForTheFollowingSlots)
{
    const auto generator = MakeGenerator({4, 2});
    FieldState field = Field(ONE_BLOCK_FREE);
    for (std::uint64_t seed : {1u, 2u, 3u, 4u})
    {
        Random::InitState(seed);
        Request(*generator, field);
        EXPECT_THAT(DealtIds(), ElementsAre(AnyOf(4, 2), 16, 16)) << "seed " << seed;
    }
}

class MaxEdgesCountTest : public GeneratorTest
{
protected:
    std::unique_ptr<Observed<MaxEdgesCountGenerator>> MakeGenerator(std::initializer_list<int> figures)
    {
        return Make<MaxEdgesCountGenerator>({{"figuresList", FigureList(figures)}});
    }
};

// A figure standing free adds its whole outline, so on an empty field the result is that outline:
// 4 for a single cell, 8 for figure 4 and 10 for figure 34. A figure without any placement gives
// the marker value NOT_PLACEABLE instead of a count.
TEST_F(MaxEdgesCountTest, TheMostEdgesAFigureCanLeaveAndNoneWhereItFitsNowhere)
{
    FieldState empty = Field(EMPTY_FIELD);
    EXPECT_EQ(MaxEdgesCountGenerator::GetMaxEdgesCount(*Shape(5), empty), 4);
    EXPECT_EQ(MaxEdgesCountGenerator::GetMaxEdgesCount(*Shape(4), empty), 8);
    EXPECT_EQ(MaxEdgesCountGenerator::GetMaxEdgesCount(*Shape(34), empty), 10);
    FieldState gaps = Field(ONE_GAP_PER_LINE);
    EXPECT_EQ(MaxEdgesCountGenerator::GetMaxEdgesCount(*Shape(4), gaps), MaxEdgesCountGenerator::NOT_PLACEABLE);
}

// Two figures of 10 edges can leave 20, against 18 for a mixed pair and 16 for two of figure 4, so
// figure 34 takes both places of the pair and then the third for the same reason.
TEST_F(MaxEdgesCountTest, DealsThePairAndTheThirdFigureThatLeaveTheMostRaggedField)
{
    const auto generator = MakeGenerator({4, 34});
    FieldState field = Field(EMPTY_FIELD);
    EXPECT_EQ(Request(*generator, field), generator.get());
    EXPECT_THAT(DealtIds(), ElementsAre(34, 34, 34));
}

// The single cell completes a line in whatever gap it fills, so the search has to clear lines on
// the field it was given and put them back afterwards. The copy taken before the request is what
// reveals a cell or line left behind.
TEST_F(MaxEdgesCountTest, TheSecondFigureIsMeasuredOnTheLinesTheFirstClearedAndTheFieldComesBackAsGiven)
{
    const auto generator = MakeGenerator({5});
    FieldState field = Field(ONE_GAP_PER_LINE);
    const FieldState given = field;
    Request(*generator, field);
    EXPECT_THAT(DealtIds(), ElementsAre(5, 5, 5));
    EXPECT_EQ(field, given);
}

// No fallback is set and neither figure fits. The set still has three entries, all null, so
// whoever reads it must check each one; the request nevertheless names this generator as its
// source.
TEST_F(MaxEdgesCountTest, WithoutFallbackAFigureItCannotFindStaysAnEmptyEntry)
{
    const auto generator = MakeGenerator({4, 7});
    FieldState field = Field(ONE_GAP_PER_LINE);
    EXPECT_EQ(Request(*generator, field), generator.get());
    EXPECT_THAT(dealt, ElementsAre(nullptr, nullptr, nullptr));
}

// With zero checks allowed the budget is spent at the very first one. The pair search has kept
// nothing by then, so the first two entries are empty and read as id 0, while the third figure is
// already measured and stays.
TEST_F(MaxEdgesCountTest, ATimeOutBeforeThePairKeepsNoPairButTheThirdFigureMeasuredBeforeTheCheckCounts)
{
    const auto generator = MakeGenerator({34});
    FieldState field = Field(EMPTY_FIELD);
    // The clock is not handed to the request: it takes effect by existing, so it must be made
    // before the call and stay in scope during it.
    ExpiringClock clock(ExpiringClock::AfterChecks(0));
    Request(*generator, field);
    EXPECT_THAT(DealtIds(), ElementsAre(0, 0, 34));
    EXPECT_TRUE(generator->Said("timeout"));
}

// Row 0 lacks its last cell; four cells around (3, 3) leave it a notch that a cell fills without adding an edge.
const std::vector<std::string> LINE_AND_NOTCH = {
    "#######.",
    "........",
    "...#....",
    "..#.#...",
    "...#....",
    "........",
    "........",
    "........",
};

// Two notches like the one above, around (2, 3) and around (5, 5).
const std::vector<std::string> TWO_NOTCHES = {
    "........",
    "........",
    "..#.....",
    ".#.#....",
    "..#..#..",
    "....#.#.",
    ".....#..",
    "........",
};

// Filling the notch at (3, 3) would leave 20 edges, fewer than the 24 of completing row 0, and
// still the completed line wins.
TEST_F(GeneratorTest, MinEdgesResultPrefersAPlacementThatCompletesLinesOverATidierOne)
{
    FieldState field = Field(LINE_AND_NOTCH);
    const FieldState given = field;
    const GeneratedFigures cell = Shapes({5});
    const auto result = MinEdgesCountGenerator::GetResult(field, cell);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->figure, Shape(5));
    EXPECT_EQ(std::make_pair(result->x, result->y), std::make_pair(7, 0));
    // 8 edges under the full row 0 plus 4 around each of the four cells make 24. The outer border
    // does not count, and the row is still in place when the edges are counted; with it cleared,
    // 16 would remain.
    EXPECT_EQ(result->edgesCount, 24);
    EXPECT_EQ(field, given);
}

// Both notches are equally good for a single cell, and the tie goes to the first one found, at (2,
// 3). On an empty field a cell adds edges even in a corner, so there is no result at all, which
// callers must tell apart from a placement.
TEST_F(GeneratorTest, MinEdgesResultWithoutLinesIsTheFirstTidiestPlacementAndNoneWhenAllAddEdges)
{
    FieldState notches = Field(TWO_NOTCHES);
    const GeneratedFigures figures = Shapes({2, 5});
    const auto result = MinEdgesCountGenerator::GetResult(notches, figures);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->figure, Shape(5));
    EXPECT_EQ(std::make_pair(result->x, result->y), std::make_pair(2, 3));
    // The eight cells of the field touch one another nowhere, which makes 32 edges. The filling
    // cell has a neighbour on all four sides, so it removes 4 and leaves 28.
    EXPECT_EQ(result->edgesCount, notches.GetEdgesCount() - 4);

    FieldState empty = Field(EMPTY_FIELD);
    EXPECT_FALSE(MinEdgesCountGenerator::GetResult(empty, figures).has_value());
}

// Two isolated free cells in every row, so that a cell fills a hole without completing a line.
const std::vector<std::string> HOLES = {
    ".###.###",
    "##.###.#",
    "###.###.",
    "#.###.##",
    ".###.###",
    "##.###.#",
    "###.###.",
    "#.###.##",
};

// One budget for the slot loop: the order in which slots are visited, how many time checks pass
// before the clock runs out, and the ids expected in slot order.
struct SlotOrderCase
{
    const char* Name;
    std::vector<int> Indices;
    std::size_t ChecksBeforeTimeout;
    std::vector<int> Expected;
};

class MinEdgesSlotOrderTest : public GeneratorTest, public ::testing::WithParamInterface<SlotOrderCase>
{
};

// One check is spent per slot, so the number of checks equals the number of slots replaced. With
// the order 2, 0, 1 and two checks, slots 2 and 0 get the cell and slot 1 keeps the fallback's 10,
// giving 5, 10, 5.
TEST_P(MinEdgesSlotOrderTest, ReplacesTheSlotsInIndexOrderAndKeepsThoseReplacedBeforeATimeOut)
{
    // Declared before the generator that points at it, so it is destroyed after it.
    FixedSetGenerator fallback(Shapes({9, 10, 16}));
    auto generator = Make<MinEdgesCountGenerator>({{"figuresList", FigureList({5})}, {"m_indices", GetParam().Indices}});
    generator->fallbackGenerator = &fallback;
    FieldState field = Field(HOLES);
    ExpiringClock clock(ExpiringClock::AfterChecks(GetParam().ChecksBeforeTimeout));
    EXPECT_EQ(Request(*generator, field), generator.get());
    EXPECT_THAT(DealtIds(), ElementsAreArray(GetParam().Expected));
}

INSTANTIATE_TEST_SUITE_P(Budgets, MinEdgesSlotOrderTest,
    ::testing::Values(SlotOrderCase{"NoTime", {2, 0, 1}, 0, {9, 10, 16}},
        SlotOrderCase{"OneSlot", {2, 0, 1}, 1, {9, 10, 5}},
        SlotOrderCase{"TwoSlots", {2, 0, 1}, 2, {5, 10, 5}},
        SlotOrderCase{"AllSlots", {2, 0, 1}, 3, {5, 5, 5}},
        SlotOrderCase{"ConfiguredOrder", {1, 2, 0}, 1, {9, 5, 16}}),
    [](const ::testing::TestParamInfo<SlotOrderCase>& testInfo) { return std::string(testInfo.param.Name); });

class SavePlayerTest : public GeneratorTest
{
protected:
    std::unique_ptr<Observed<SavePlayerGenerator>> MakeGenerator(std::initializer_list<int> figures, int otherFigure)
    {
        // The double braces make otherFigure an object with an id; a single pair of braces would
        // turn it into a two-element array.
        return Make<SavePlayerGenerator>({{"figuresList", FigureList(figures)}, {"otherFigure", {{"id", otherFigure}}}});
    }
};

// The middle slot takes the placement that adds no edges, the single cell in a notch, and the
// configured other figure fills the slots on both sides.
TEST_F(SavePlayerTest, FramesTheTidiestPlacingFigureWithTheOtherFigure)
{
    const auto generator = MakeGenerator({2, 5}, 3);
    FieldState field = Field(TWO_NOTCHES);
    EXPECT_EQ(Request(*generator, field), generator.get());
    EXPECT_THAT(DealtIds(), ElementsAre(3, 5, 3));
}

TEST_F(SavePlayerTest, WithNothingPlaceableOrNoTimeItDealsTheOtherFigureThreeTimes)
{
    const auto generator = MakeGenerator({4, 7}, 3);
    FieldState gaps = Field(ONE_GAP_PER_LINE);
    Request(*generator, gaps);
    EXPECT_THAT(DealtIds(), ElementsAre(3, 3, 3));

    const auto quick = MakeGenerator({5}, 3);
    FieldState empty = Field(EMPTY_FIELD);
    ExpiringClock clock(ExpiringClock::AfterChecks(0));
    Request(*quick, empty);
    EXPECT_THAT(DealtIds(), ElementsAre(3, 3, 3));
    // Both causes deal the same three figures, so the message is what shows that this request
    // ended on its time budget.
    EXPECT_TRUE(quick->Said("timeout"));
}

} // namespace
} // namespace bw::testing
