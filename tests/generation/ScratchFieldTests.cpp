// Whatever a generator tries on the scratch field, the field it hands back is the one it was given: after a full
// search and after a search cut short at any check of its budget.

#include "GeneratorTestSupport.h"

#include "services/ConfigLoader.h"

#include <set>

namespace bw::testing {
namespace {

struct FieldCase
{
    const char* Name;
    std::vector<std::string> Rows;
};

class ScratchFieldTest : public GeneratorTest, public ::testing::WithParamInterface<FieldCase>
{
protected:
    void SetUp() override
    {
        shipped = ConfigLoader::Load(ShippedAssets());
        ASSERT_NE(shipped, nullptr);
        shipped->Initialize();
    }

    // The clock reads of a request that is never cut short.
    std::size_t ReadsOfAFullSearch(BaseGenerator& generator, FieldState& field)
    {
        Random::InitState(SEED);
        const ExpiringClock clock;
        Request(generator, field);
        return clock.Reads();
    }

    // The first few reads, where the outer loops are cut short, then points spread over the rest of the search.
    static std::vector<std::size_t> ExpiryPoints(std::size_t reads)
    {
        std::set<std::size_t> points{1, 2, 3};
        for (std::size_t eighth = 1; eighth < 8; ++eighth)
            points.insert(reads * eighth / 8);
        std::erase_if(points, [reads](std::size_t point) { return point == 0 || point >= reads; });
        return {points.begin(), points.end()};
    }

    std::unique_ptr<GameConfig> shipped;
};

TEST_P(ScratchFieldTest, EveryGeneratorLeavesTheFieldAsGivenAlsoWhenItsBudgetRunsOutMidSearch)
{
    FieldState field = Field(GetParam().Rows);
    const FieldState given = field;
    for (const auto& generator : shipped->endlessModeGenerationFlowConfig.generators)
    {
        SCOPED_TRACE(generator->Name());
        const std::size_t reads = ReadsOfAFullSearch(*generator, field);
        EXPECT_EQ(field, given);
        EXPECT_EQ(dealt.size(), 3u);
        for (const std::size_t point : ExpiryPoints(reads))
        {
            Random::InitState(SEED);
            const ExpiringClock clock(point);
            Request(*generator, field);
            ASSERT_EQ(field, given) << "budget spent after " << point << " of " << reads << " reads";
            ASSERT_EQ(dealt.size(), 3u) << "budget spent after " << point << " of " << reads << " reads";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, ScratchFieldTest,
    ::testing::Values(FieldCase{"Empty", EMPTY_FIELD}, FieldCase{"OneGapPerLine", ONE_GAP_PER_LINE},
        FieldCase{"Fragmented",
            {"#..##.#.", ".##..#..", "#...##.#", "..#....#", "##.#.#..", ".#..#.##", "#.##...#", "..#.##.."}},
        FieldCase{"NearlyFull",
            {"####.###", "##.#####", "#####.##", "###..###", "#.######", ".####.##", "###.####", "######.#"}},
        FieldCase{"PuzzleRoom",
            {"..###..#", "..#..#..", ".#..#..#", "#..#..#.", "..#..#..", ".#..#..#", "#..#..#.", "..#..#.."}}),
    [](const ::testing::TestParamInfo<FieldCase>& testInfo) { return std::string(testInfo.param.Name); });

} // namespace
} // namespace bw::testing
