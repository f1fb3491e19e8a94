/*
 * Applies length, interpolation, stepping and projection to all four components alike, so w counts
 * towards each length and distance. The functions are stateless and build on the inline operators
 * of the header.
 */
#include "engine/math/Vector4.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace ff {

namespace {
constexpr float kNormalizeThreshold = 1e-5f;
}

float Vector4::magnitude() const {
    return std::sqrt(sqrMagnitude());
}

Vector4 Vector4::normalized() const {
    const float mag = magnitude();
    return mag > kNormalizeThreshold ? *this / mag : zero;
}

float Vector4::Distance(const Vector4& a, const Vector4& b) {
    return (a - b).magnitude();
}

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    const Vector4 d = target - current;
    const float sqr = d.sqrMagnitude();
    // Arrival returns target itself, free of rounding. A negative delta skips that test and moves
    // away from target.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + d * (maxDistanceDelta / std::sqrt(sqr));
}

Vector4 Vector4::ClampMagnitude(const Vector4& v, float maxLength) {
    maxLength = math::Max(maxLength, 0.0f);  // a negative limit must not flip the vector
    const float sqr = v.sqrMagnitude();
    // A zero vector never gets here, as 0 exceeds no squared limit, so the root is not zero.
    if (sqr > maxLength * maxLength) return v * (maxLength / std::sqrt(sqr));
    return v;
}

Vector4 Vector4::Project(const Vector4& v, const Vector4& onNormal) {
    const float sqr = onNormal.sqrMagnitude();
    // The threshold is squared to match sqr, which saves a root.
    if (sqr < kNormalizeThreshold * kNormalizeThreshold) return zero;
    return onNormal * (Dot(v, onNormal) / sqr);
}

}  // namespace ff
