/*
 * Turns normalised time into progress along a chosen curve. Evaluate is the guarded entry: it
 * settles NaN and times at or beyond the ends, then picks a curve by enum value. Out curves mirror
 * their in curves as 1 - in(1 - t), and in-out curves join an in half and an out half at t = 0.5.
 * The curves keep no state, so calls may come in any order.
 */
#include "addons/tween/Ease.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace ff::easing {
namespace {

constexpr float kHalfPi = math::kPi * 0.5f;
// Overshoot of the back eases: about 10 % past the end.
constexpr float kBack = 1.70158f;
// Each half of the in-out curve is drawn at half height, so the larger factor is needed to keep
// its overshoot near 10 %.
constexpr float kBackInOut = kBack * 1.525f;
// One elastic period is a third (in/out) or 4.5th (in-out) of the unit interval.
constexpr float kElastic = 2.0f * math::kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * math::kPi / 4.5f;

constexpr float Square(float v) {
    return v * v;
}

}  // namespace

// The transcendental curves and the overshooting ones return their ends directly: their
// formulas only reach 0 and 1 up to rounding.

float Linear(float t) {
    return t;
}

float InSine(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // A quarter turn of the cosine falls from 1 to 0, so t = 0.5 gives about 0.293.
    return 1 - std::cos(t * kHalfPi);
}
float OutSine(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return std::sin(t * kHalfPi);
}
float InOutSine(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return (1 - std::cos(t * math::kPi)) * 0.5f;
}

// The polynomial curves have no guards: called directly with t = 2 this returns 4, while Evaluate
// would return 1.
float InQuad(float t) {
    return t * t;
}
float OutQuad(float t) {
    // The in curve turned around: t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
    return 1 - Square(1 - t);
}
float InOutQuad(float t) {
    // Both halves give 0.5 in the middle; t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    return t < 0.5f ? 2 * t * t : 1 - Square(2 - 2 * t) * 0.5f;
}

float InCubic(float t) {
    return t * t * t;
}
float OutCubic(float t) {
    float u = 1 - t;
    return 1 - u * u * u;
}
float InOutCubic(float t) {
    // The factor 4 is 2 cubed, halved: the in curve at double speed and half height. The quartic
    // and quintic versions use 8 and 16 for the same reason.
    if (t < 0.5f) return 4 * t * t * t;
    float u = 2 - 2 * t;
    return 1 - u * u * u * 0.5f;
}

float InQuart(float t) {
    return Square(t * t);
}
float OutQuart(float t) {
    return 1 - Square(Square(1 - t));
}
float InOutQuart(float t) {
    if (t < 0.5f) return 8 * Square(t * t);
    return 1 - Square(Square(2 - 2 * t)) * 0.5f;
}

float InQuint(float t) {
    return Square(t * t) * t;
}
float OutQuint(float t) {
    float u = 1 - t;
    return 1 - Square(u * u) * u;
}
float InOutQuint(float t) {
    if (t < 0.5f) return 16 * Square(t * t) * t;
    float u = 2 - 2 * t;
    return 1 - Square(u * u) * u * 0.5f;
}

float InExpo(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // At t = 0 the power is 2^-10, about 0.001, so the early return is what makes the start
    // exactly 0.
    return std::exp2(10 * t - 10);
}
float OutExpo(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return 1 - std::exp2(-10 * t);
}
float InOutExpo(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (t < 0.5f) return std::exp2(20 * t - 10) * 0.5f;
    // Continues from the first half without a step: both formulas give 0.5 at t = 0.5.
    return (2 - std::exp2(10 - 20 * t)) * 0.5f;
}

float InCirc(float t) {
    if (t <= 0) return 0;
    // This guard also keeps the root's argument from going negative, which would give NaN.
    if (t >= 1) return 1;
    return 1 - std::sqrt(1 - t * t);
}
float OutCirc(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return std::sqrt(1 - Square(t - 1));
}
float InOutCirc(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (t < 0.5f) return (1 - std::sqrt(1 - Square(2 * t))) * 0.5f;
    // The second half of the arc: 2 - 2t runs from 1 down to 0, so the result climbs from 0.5 to
    // 1.
    return (std::sqrt(1 - Square(2 - 2 * t)) + 1) * 0.5f;
}

float InBack(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Negative until t is about 0.63, with a low near -0.1, so callers must accept progress below
    // 0.
    return t * t * ((kBack + 1) * t - kBack);
}
float OutBack(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    float u = t - 1;
    // With u running from -1 to 0, the result passes 1 at about t = 0.37, peaks near 1.1 and
    // settles back.
    return 1 + u * u * ((kBack + 1) * u + kBack);
}
float InOutBack(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (t < 0.5f) {
        float u = 2 * t;
        return u * u * ((kBackInOut + 1) * u - kBackInOut) * 0.5f;
    }
    float u = 2 * t - 2;
    return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) * 0.5f;
}

float InElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // The offset 10.75 sets the phase: at t = 1 the sine's angle is -0.75 * 2pi/3 = -pi/2, so the
    // formula arrives at 1. The power makes the swings grow towards the end.
    return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
}
float OutElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
}
float InOutElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // At t = 0.5 the angle is -1.125 * 2pi/4.5 = -pi/2, so s is -1 and both halves below meet at
    // 0.5.
    float s = std::sin((20 * t - 11.125f) * kElasticInOut);
    if (t < 0.5f) return -std::exp2(20 * t - 10) * s * 0.5f;
    return std::exp2(10 - 20 * t) * s * 0.5f + 1;
}

float OutBounce(float t) {
    // Four parabolic hops of falling height; the last lands on 1.
    constexpr float n = 7.5625f;
    // 7.5625 is 2.75 squared, so the first parabola reaches 1 at t = 1/2.75. Each later offset is
    // 1 minus the square of half that hop's width in units of 1/d, as in 1 - 0.5 * 0.5 = 0.75, so
    // neighbouring hops meet at 1. Changing one constant alone breaks the joins.
    constexpr float d = 2.75f;
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return n * Square(t - 1.5f / d) + 0.75f;
    if (t < 2.5f / d) return n * Square(t - 2.25f / d) + 0.9375f;
    return n * Square(t - 2.625f / d) + 0.984375f;
}
float InBounce(float t) {
    return 1 - OutBounce(1 - t);
}
float InOutBounce(float t) {
    // The bounce runs backwards in the first half and forwards in the second; OutBounce(0) is 0 on
    // both sides, so they join at 0.5.
    if (t < 0.5f) return (1 - OutBounce(1 - 2 * t)) * 0.5f;
    return (1 + OutBounce(2 * t - 1)) * 0.5f;
}

float Evaluate(Ease ease, float t) {
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    // A new ease needs a case here, or it falls through to the linear return below.
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return InSine(t);
        case Ease::OutSine:
            return OutSine(t);
        case Ease::InOutSine:
            return InOutSine(t);
        case Ease::InQuad:
            return InQuad(t);
        case Ease::OutQuad:
            return OutQuad(t);
        case Ease::InOutQuad:
            return InOutQuad(t);
        case Ease::InCubic:
            return InCubic(t);
        case Ease::OutCubic:
            return OutCubic(t);
        case Ease::InOutCubic:
            return InOutCubic(t);
        case Ease::InQuart:
            return InQuart(t);
        case Ease::OutQuart:
            return OutQuart(t);
        case Ease::InOutQuart:
            return InOutQuart(t);
        case Ease::InQuint:
            return InQuint(t);
        case Ease::OutQuint:
            return OutQuint(t);
        case Ease::InOutQuint:
            return InOutQuint(t);
        case Ease::InExpo:
            return InExpo(t);
        case Ease::OutExpo:
            return OutExpo(t);
        case Ease::InOutExpo:
            return InOutExpo(t);
        case Ease::InCirc:
            return InCirc(t);
        case Ease::OutCirc:
            return OutCirc(t);
        case Ease::InOutCirc:
            return InOutCirc(t);
        case Ease::InBack:
            return InBack(t);
        case Ease::OutBack:
            return OutBack(t);
        case Ease::InOutBack:
            return InOutBack(t);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return InOutElastic(t);
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOutBounce(t);
    }
    return t;
}

std::string_view Name(Ease ease) {
    const char* name = EnumInfoOf<Ease>().NameOf(static_cast<int>(ease));
    // A string_view must not be built from a null pointer, so an unknown value is given its text
    // here.
    return name != nullptr ? std::string_view(name) : std::string_view("?");
}

}  // namespace ff::easing
