/*
 * Checks the bounds, spread and repeatability of random draws, both from separate streams and from
 * the shared static generator. Integer ranges leave out their upper bound, while float ranges may
 * reach it. Seeds are fixed, so the statistical check draws the same numbers on each run.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <array>

namespace bw {
namespace {

TEST(Random, IntegerDrawsCoverTheHalfOpenRangeUniformly)
{
    RandomStream generator(42);
    std::array<int, 5> counts{};
    for (int i = 0; i < 50000; ++i)
    {
        const int draw = generator.Range(-2, 3);
        ASSERT_GE(draw, -2);
        ASSERT_LT(draw, 3);
        // Adding 2 maps the draws -2 to 2 onto indices 0 to 4.
        ++counts[static_cast<std::size_t>(draw + 2)];
    }
    // Five equally likely values share 50000 draws, 10000 each. The allowed 500 is more than five
    // standard deviations, about 89 each.
    for (int count : counts)
        EXPECT_NEAR(count, 10000, 500);
}

TEST(Random, EdgeRangesSeedsAndFloats)
{
    RandomStream generator(7);
    EXPECT_EQ(generator.Range(4, 4), 4) << "an empty range gives its lower bound";
    EXPECT_EQ(generator.Range(4, 2), 4);
    EXPECT_EQ(generator.Range(0, 1), 0);
    for (int i = 0; i < 1000; ++i)
    {
        const float value = generator.Range(0.25f, 0.5f);
        ASSERT_GE(value, 0.25f);
        ASSERT_LE(value, 0.5f);
        const double unit = generator.NextDouble();
        ASSERT_GE(unit, 0.0);
        ASSERT_LT(unit, 1.0);
    }
    RandomStream a(123);
    RandomStream b(123);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(a.Range(0, 1000000), b.Range(0, 1000000)) << "the same seed gives the same sequence";
    Random::InitState(99);
    const int first = Random::Range(0, 1000000);
    Random::InitState(99);
    EXPECT_EQ(Random::Range(0, 1000000), first);
}

} // namespace
} // namespace bw
