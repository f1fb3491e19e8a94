/*
 * Pins the generator to exact outputs for a known seed, then checks limits and averages over
 * thousands of draws. The seeds are fixed, so the statistical checks see the same numbers on every
 * run. Draws advance a generator's state, so adding, removing or reordering one changes what
 * follows it.
 */
#include "engine/platform/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace ff {
namespace {

std::vector<std::uint32_t> Draw(Random& random, int n) {
    std::vector<std::uint32_t> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out.push_back(random.NextUInt());
    return out;
}

TEST(RandomTest, SameSeedSameSequenceOnEveryMachine) {
    Random a(42);
    Random b(7);
    b.Seed(42);
    const auto first = Draw(a, 64);
    EXPECT_EQ(first, Draw(b, 64));
    Random c(43);
    EXPECT_NE(first, Draw(c, 64));

    // Fixed outputs: any change to the generator or the derived ranges shows here, so saved
    // replays and seeded levels stay the same across builds and platforms.
    Random golden(12345);
    EXPECT_EQ(Draw(golden, 3), (std::vector<std::uint32_t>{2314518269u, 2498321016u, 2055377852u}));
    // This draw and the next continue after the three above, so their expected values hold only in
    // this order.
    EXPECT_EQ(golden.Range(0, 100), 94);
    EXPECT_EQ(golden.value(), 0.295183331f);

    Random zero;  // seed 0 must still give a working generator
    const auto fromZero = Draw(zero, 16);
    // More than 8 different values among 16 rules out a generator that is stuck or in a very short
    // cycle.
    EXPECT_GT(std::set<std::uint32_t>(fromZero.begin(), fromZero.end()).size(), 8u);
}

TEST(RandomTest, IntRangeStaysInsideAndReachesEveryValue) {
    Random random(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    // The upper end is excluded: -3 to 3 makes seven values.
    EXPECT_EQ(seen.size(), 7u);

    EXPECT_EQ(random.Range(5, 5), 5);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(random.Range(5, -10), 5);
    EXPECT_EQ(random.Range(9, 10), 9);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 2^32 - 1, which overflows a signed int.
        const int v = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(RandomTest, FloatRangeIsInclusiveAndOrderInsensitive) {
    Random random(2);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float reversed = random.Range(10.0f, -10.0f);
        ASSERT_GE(reversed, -10.0f);
        ASSERT_LE(reversed, 10.0f);
        // The difference of these ends overflows a float to infinity, so the result must be
        // reached without forming it.
        const float wide = random.Range(-FLT_MAX, FLT_MAX);
        ASSERT_TRUE(std::isfinite(wide));
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
}

TEST(RandomTest, PointsAreUniformInsideTheBallAndOnTheSphere) {
    Random random(3);
    constexpr int kCount = 20000;
    int innerHalf = 0;
    Vector3 sum{};
    for (int i = 0; i < kCount; ++i) {
        const Vector3 p = random.insideUnitSphere();
        ASSERT_LE(p.sqrMagnitude(), 1.0f);
        // Squared lengths are compared, so 0.25 stands for a radius of 0.5, and 0.5 cubed gives
        // the expected eighth.
        if (p.sqrMagnitude() < 0.25f) ++innerHalf;
        sum += p;

        const Vector2 c = random.insideUnitCircle();
        ASSERT_LE(c.sqrMagnitude(), 1.0f);

        const Vector3 s = random.onUnitSphere();
        ASSERT_NEAR(s.sqrMagnitude(), 1.0f, 1e-5f);
    }
    // Uniform in volume: an eighth of the points lie within half the radius.
    EXPECT_NEAR(static_cast<double>(innerHalf) / kCount, 0.125, 0.01);
    EXPECT_NEAR(sum.x / kCount, 0.0f, 0.02f);
    EXPECT_NEAR(sum.y / kCount, 0.0f, 0.02f);
    EXPECT_NEAR(sum.z / kCount, 0.0f, 0.02f);
}

}  // namespace
}  // namespace ff
