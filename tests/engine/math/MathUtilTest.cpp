/*
 * Pins the scalar helpers to worked values: rounding, saturating int conversion, wrapping, angles,
 * interpolation and approximate equality. Rounding and saturation are compared exactly, while
 * computed fractions go through EXPECT_FLOAT_EQ, which allows four units in the last place.
 */
#include "engine/math/MathUtil.h"

#include <gtest/gtest.h>

#include <limits>

namespace ff::math {
namespace {

TEST(MathUtil, RoundHalvesToEven) {
    struct Case {
        float in;
        float out;
    };
    // 0.49999997 is the float just below one half and 8388609 is 2^23 + 1, where floats have no
    // fraction bits left. Adding 0.5 in float and flooring would give 1 and 8388610 for them.
    const Case cases[] = {{0.5f, 0.0f},   {1.5f, 2.0f},   {2.5f, 2.0f},        {3.5f, 4.0f},
                          {-0.5f, -0.0f}, {-1.5f, -2.0f}, {-2.5f, -2.0f},      {2.4f, 2.0f},
                          {2.6f, 3.0f},   {-2.6f, -3.0f}, {0.49999997f, 0.0f}, {8388609.0f, 8388609.0f},
                          {1e30f, 1e30f}};
    for (const Case& c : cases) {
        // -0.0f == 0.0f, so the sign of a zero result is not checked.
        EXPECT_EQ(Round(c.in), c.out) << c.in;
        // Only 1e30 reaches the second branch; casting it to int would be undefined behaviour, so
        // the expected value is the saturated maximum.
        EXPECT_EQ(RoundToInt(c.in), c.in < 1e9f ? static_cast<int>(c.out) : std::numeric_limits<int>::max())
            << c.in;
    }
}

TEST(MathUtil, IntConversionsSaturateAndIgnoreNaN) {
    EXPECT_EQ(FloorToInt(-1.5f), -2);
    EXPECT_EQ(CeilToInt(-1.5f), -1);
    EXPECT_EQ(FloorToInt(1e20f), std::numeric_limits<int>::max());
    EXPECT_EQ(CeilToInt(-1e20f), std::numeric_limits<int>::min());
    EXPECT_EQ(RoundToInt(-kInfinity), std::numeric_limits<int>::min());
    EXPECT_EQ(RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(MathUtil, RepeatStaysInRangeForNegativeInputs) {
    EXPECT_FLOAT_EQ(Repeat(370.0f, 360.0f), 10.0f);
    EXPECT_FLOAT_EQ(Repeat(-10.0f, 360.0f), 350.0f);
    EXPECT_FLOAT_EQ(Repeat(-360.0f, 360.0f), 0.0f);
    EXPECT_FLOAT_EQ(Repeat(-0.5f, 2.0f), 1.5f);
    // So close below zero that t + length rounds to length: must wrap to 0, not return length.
    const float r = Repeat(-1e-9f, 360.0f);
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 360.0f);
    // A zero or negative length leaves no range to wrap into, so the result is 0 where a plain
    // fmod by zero would give NaN.
    EXPECT_EQ(Repeat(5.0f, 0.0f), 0.0f);
    EXPECT_EQ(Repeat(5.0f, -3.0f), 0.0f);
}

TEST(MathUtil, PingPongBouncesSymmetrically) {
    // Pairs of input and expected output. With length 3 a full cycle is 6: 7 is 1 into the next
    // cycle, and -7.5 wraps to 4.5, which is 1.5 past the top and so comes back down to 1.5.
    const float cases[][2] = {{0.0f, 0.0f}, {1.0f, 1.0f},  {3.0f, 3.0f},  {4.0f, 2.0f},
                              {7.0f, 1.0f}, {-1.0f, 1.0f}, {-4.0f, 2.0f}, {-7.5f, 1.5f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(PingPong(c[0], 3.0f), c[1]) << c[0];
}

TEST(MathUtil, AnglesTakeTheShortWayAcrossZero) {
    EXPECT_FLOAT_EQ(DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(0.0f, 180.0f), 180.0f);  // (-180, 180]
    // The raw difference is -180, the excluded end of the range, so it comes back as +180.
    EXPECT_FLOAT_EQ(DeltaAngle(180.0f, 0.0f), 180.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(-720.0f, 90.0f), 90.0f);
    // Half of the 20 degree delta is added to 350, so the result runs on to 360 instead of jumping
    // back to 0.
    EXPECT_FLOAT_EQ(LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(LerpAngle(10.0f, 350.0f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(LerpAngle(350.0f, 10.0f, 2.0f), 370.0f);  // t clamped, result not wrapped
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // The step exceeds the 20 degrees left, so the target comes back as given, 10 and not 370.
    EXPECT_FLOAT_EQ(MoveTowardsAngle(350.0f, 10.0f, 50.0f), 10.0f);
}

TEST(MathUtil, MoveTowardsNeverOvershoots) {
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_FLOAT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
}

TEST(MathUtil, InterpolationClampsWhereDocumented) {
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
    EXPECT_FLOAT_EQ(InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // Equal ends would divide by zero; the answer is fixed at 0.
    EXPECT_FLOAT_EQ(InverseLerp(2.0f, 2.0f, 9.0f), 0.0f);
    EXPECT_FLOAT_EQ(SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // t * t * (3 - 2t) at 0.25 is 0.0625 * 2.5 = 0.15625, then scaled by 10.
    EXPECT_FLOAT_EQ(SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(SmoothStep(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_EQ(Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
}

TEST(MathUtil, SignTreatsZeroAsPositive) {
    EXPECT_EQ(Sign(0.0f), 1.0f);
    EXPECT_EQ(Sign(-0.0f), 1.0f);
    EXPECT_EQ(Sign(-3.0f), -1.0f);
}

TEST(MathUtil, ApproximatelyIsRelative) {
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(Approximately(1.0f, 1.0f + 5e-6f));
    // A gap of 0.5 at 1e6 is the same 5e-7 ratio that passes at 1.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Approximately(0.0f, 0.0f));
    // Against zero a relative tolerance gives no slack, so even 1e-30 counts as different.
    EXPECT_FALSE(Approximately(0.0f, 1e-30f));
}

}  // namespace
}  // namespace ff::math
