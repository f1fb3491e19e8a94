#pragma once

#include <limits>

// Scalar helpers shared by the vector, rotation and colour types. Angles are in degrees.
namespace ff::math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Smallest positive (denormal) float; only meaningful as an absolute floor in Approximately().
inline constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

constexpr float Abs(float v) {
    return v < 0.0f ? -v : v;
}
constexpr int Abs(int v) {
    return v < 0 ? -v : v;
}
constexpr float Min(float a, float b) {
    return a < b ? a : b;
}
constexpr int Min(int a, int b) {
    return a < b ? a : b;
}
constexpr float Max(float a, float b) {
    return a > b ? a : b;
}
constexpr int Max(int a, int b) {
    return a > b ? a : b;
}

constexpr float Clamp(float v, float min, float max) {
    return v < min ? min : (v > max ? max : v);
}
constexpr int Clamp(int v, int min, int max) {
    return v < min ? min : (v > max ? max : v);
}
constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

// 1 for zero and positive values, -1 for negative ones.
constexpr float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
// Where v lies between a and b, clamped to 0..1; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

// Hermite ease between from and to; t is clamped to 0..1.
constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Wraps t into [0, length). A length that is not positive gives 0.
float Repeat(float t, float length);
// Bounces t back and forth between 0 and length.
float PingPong(float t, float length);

// Shortest signed difference from current to target, in (-180, 180].
float DeltaAngle(float current, float target);
// Interpolates the short way round. The result is a + shortDelta * t and is not wrapped, so
// LerpAngle(350, 10, 0.5) == 360.
float LerpAngle(float a, float b, float t);

// Steps current towards target by at most maxDelta; never overshoots.
float MoveTowards(float current, float target, float maxDelta);
// As MoveTowards, but the short way round the circle; lands exactly on target when in reach.
float MoveTowardsAngle(float current, float target, float maxDelta);

// Round to nearest, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), whatever the FPU rounding mode.
float Round(float v);
float Floor(float v);
float Ceil(float v);
// Integer versions saturate at the int range; NaN gives 0.
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);

// True when a and b differ by less than 1e-6 of the larger magnitude (absolute floor 8 * kEpsilon).
bool Approximately(float a, float b);

}  // namespace ff::math
