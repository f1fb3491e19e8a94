/*
 * Checks the easing curves both as plain functions and through easing::Evaluate, which picks a
 * curve by its enum value and guards its input. A table pairs each curve with its function and one
 * value worked out by hand, and the first two tests walk it. The symmetry test needs no table: it
 * finds related curves by arithmetic on the enum values, so it depends on their order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "addons/tween/Ease.h"

namespace ff {
namespace {

// One row ties an enum value to the function it should select, so a wrong pairing inside Evaluate
// shows up as a difference between the two. For example, InOutQuad at 0.25 is 2 * 0.25 * 0.25 =
// 0.125.
struct Known {
    Ease ease;
    float (*fn)(float);
    float t;
    float value;  // worked out by hand from the curve's formula
};

// Mid values: quarter and half points, picked where the formulas give round numbers or
// well-known constants (cos 45 degrees, sqrt 3 / 2, sin 30 degrees, ...).
const Known kKnown[] = {
    {Ease::Linear, easing::Linear, 0.25f, 0.25f},
    {Ease::InSine, easing::InSine, 0.5f, 0.29289322f},    // 1 - cos(pi/4)
    {Ease::OutSine, easing::OutSine, 0.5f, 0.70710678f},  // sin(pi/4)
    {Ease::InOutSine, easing::InOutSine, 0.25f, 0.14644661f},
    {Ease::InQuad, easing::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, easing::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, easing::InOutQuad, 0.25f, 0.125f},
    {Ease::InCubic, easing::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, easing::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, easing::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, easing::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, easing::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, easing::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, easing::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, easing::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, easing::InOutQuint, 0.25f, 0.015625f},
    {Ease::InExpo, easing::InExpo, 0.5f, 0.03125f},    // 2^-5
    {Ease::OutExpo, easing::OutExpo, 0.5f, 0.96875f},  // 1 - 2^-5
    {Ease::InOutExpo, easing::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, easing::InCirc, 0.5f, 0.13397460f},    // 1 - sqrt(3)/2
    {Ease::OutCirc, easing::OutCirc, 0.5f, 0.86602540f},  // sqrt(3)/2
    {Ease::InOutCirc, easing::InOutCirc, 0.25f, 0.06698730f},
    {Ease::InBack, easing::InBack, 0.5f, -0.0876975f},  // 2.70158/8 - 1.70158/4
    {Ease::OutBack, easing::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, easing::InOutBack, 0.25f, -0.09968184f},
    {Ease::InElastic, easing::InElastic, 0.5f, -0.015625f},           // -2^-5 sin(pi/6)
    {Ease::OutElastic, easing::OutElastic, 0.5f, 1.015625f},          // 2^-5 sin(5pi/6) + 1
    {Ease::InOutElastic, easing::InOutElastic, 0.25f, 0.011969444f},  // -2^-5 sin(230 deg) / 2
    {Ease::InBounce, easing::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, easing::OutBounce, 0.5f, 0.765625f},  // second hop: 7.5625 (1/22)^2 + 0.75
    {Ease::InOutBounce, easing::InOutBounce, 0.25f, 0.1171875f},
};

TEST(Ease, EveryCurveIsExactAtBothEnds) {
    // The cast relies on the enum values running from 0 to kEaseCount - 1 without gaps.
    for (int i = 0; i < kEaseCount; ++i) {
        auto ease = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(easing::Name(ease)));
        EXPECT_EQ(easing::Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(easing::Evaluate(ease, 1.0f), 1.0f);
    }
    for (const Known& k : kKnown) {  // the plain functions too, not only through Evaluate's clamp
        SCOPED_TRACE(std::string(easing::Name(k.ease)));
        EXPECT_EQ(k.fn(0.0f), 0.0f);
        EXPECT_EQ(k.fn(1.0f), 1.0f);
    }
}

TEST(Ease, KnownMidValues) {
    // A curve added to the enum without a row in the table stops the test here.
    ASSERT_EQ(std::size(kKnown), static_cast<std::size_t>(kEaseCount)) << "one row per curve";
    for (const Known& k : kKnown) {
        SCOPED_TRACE(std::string(easing::Name(k.ease)) + " at " + std::to_string(k.t));
        EXPECT_NEAR(k.fn(k.t), k.value, 1e-6f);
        // Exact equality holds because, for t within 0 to 1, Evaluate must return just what the
        // plain function gives.
        EXPECT_EQ(easing::Evaluate(k.ease, k.t), k.fn(k.t));
    }
}

TEST(Ease, InOutCurvesAreSymmetricAndInIsOutMirrored) {
    // in-out(1 - t) == 1 - in-out(t), and in(t) == 1 - out(1 - t), across the whole interval.
    for (int family = 0; family < 10; ++family) {
        // Linear is 0 and each family follows as In, Out, InOut: family 0 gives 1, 2, 3 (the
        // sines) and family 9 gives 28, 29, 30 (the bounces). Reordering the enum breaks this.
        auto in = static_cast<Ease>(1 + 3 * family);
        auto out = static_cast<Ease>(2 + 3 * family);
        auto inOut = static_cast<Ease>(3 + 3 * family);
        SCOPED_TRACE(std::string(easing::Name(inOut)));
        for (int step = 0; step < 10; ++step) {
            // The samples run from 0.05 to 0.95 and miss the ends and the middle. With InOutQuad,
            // 0.25 gives 0.125 and 0.75 gives 0.875, which add up to 1.
            const float t = 0.05f + 0.1f * static_cast<float>(step);
            EXPECT_NEAR(easing::Evaluate(inOut, 1 - t), 1 - easing::Evaluate(inOut, t), 2e-6f);
            EXPECT_NEAR(easing::Evaluate(in, t), 1 - easing::Evaluate(out, 1 - t), 2e-6f);
        }
    }
}

TEST(Ease, EvaluateClampsOutOfRangeAndBadInput) {
    EXPECT_EQ(easing::Evaluate(Ease::OutBack, -3.0f), 0.0f);
    // Unclamped, InCirc would take the square root of 1 - 49 and return not-a-number.
    EXPECT_EQ(easing::Evaluate(Ease::InCirc, 7.0f), 1.0f);
    // Not-a-number counts as the start of the curve, so the result is 0.
    EXPECT_EQ(easing::Evaluate(Ease::InElastic, std::nanf("")), 0.0f);
    EXPECT_EQ(easing::Evaluate(static_cast<Ease>(200), 0.3f), 0.3f);  // unknown: linear
    EXPECT_EQ(easing::Name(static_cast<Ease>(200)), "?");
    EXPECT_EQ(easing::Name(kDefaultEase), "OutQuad");
}

}  // namespace
}  // namespace ff
