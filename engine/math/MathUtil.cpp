/*
 * Wrapping, angle, stepping and rounding helpers. The angle functions rest on Repeat, and the
 * integer conversions all end in ToIntSaturated, which keeps every input defined.
 */
#include "engine/math/MathUtil.h"

#include <cmath>
#include <limits>

namespace ff::math {

namespace {

// Saturating float -> int; a plain static_cast is undefined outside the int range.
int ToIntSaturated(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double RoundHalfEven(double v) {
    const double lower = std::floor(v);
    const double frac = v - lower;  // exact for any float input
    if (frac < 0.5) return lower;
    if (frac > 0.5) return lower + 1.0;
    // An exact half goes to the even neighbour: for -2.5 lower is -3, which is odd, so the result
    // is -2.
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

}  // namespace

float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const double len = length;
    // Flooring keeps negative input in range: Repeat(-30, 360) is -30 + 360 = 330. Doubles limit
    // the rounding error.
    const float r = static_cast<float>(t - std::floor(t / len) * len);
    // Rounding can land exactly on length (e.g. a tiny negative t); that is the wrap point.
    if (r >= length || r < 0.0f) return 0.0f;
    return r;
}

float PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    // One period is there and back: PingPong(3, 2) wraps 3 into [0, 4) and gives 2 - |3 - 2| = 1.
    const float r = Repeat(t, length * 2.0f);
    return length - Abs(r - length);
}

float DeltaAngle(float current, float target) {
    // From 10 to 350 the wrapped difference is 340, which becomes -20, the short way.
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Returns target itself, as current + delta may be a full turn away from it: 370 instead of 10
    // when coming from 350.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Round(float v) {
    if (!std::isfinite(v)) return v;
    return static_cast<float>(RoundHalfEven(v));
}

float Floor(float v) {
    return std::floor(v);
}
float Ceil(float v) {
    return std::ceil(v);
}

int RoundToInt(float v) {
    // Infinities and NaN skip the rounding, whose fraction would be NaN for them.
    return std::isfinite(v) ? ToIntSaturated(RoundHalfEven(v)) : ToIntSaturated(v);
}
int FloorToInt(float v) {
    return ToIntSaturated(std::floor(static_cast<double>(v)));
}
int CeilToInt(float v) {
    return ToIntSaturated(std::ceil(static_cast<double>(v)));
}

bool Approximately(float a, float b) {
    // The absolute floor lets 0 match 0, since the comparison is strict.
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), kEpsilon * 8.0f);
}

}  // namespace ff::math
