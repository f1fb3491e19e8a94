/*
 * Supplies the 2D vector operations that need a square root, an arctangent or a guard against
 * near-zero lengths. Comparisons work on squared lengths where possible, and a root is taken only
 * when a vector must be rescaled.
 */
#include "engine/math/Vector2.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace ff {

namespace {
// Compared with a length in normalized(), but squared in Project, which tests a squared length.
constexpr float kNormalizeThreshold = 1e-5f;
}

float Vector2::magnitude() const {
    return std::sqrt(sqrMagnitude());
}

Vector2 Vector2::normalized() const {
    const float mag = magnitude();
    return mag > kNormalizeThreshold ? *this / mag : zero;
}

float Vector2::Distance(const Vector2& a, const Vector2& b) {
    return (a - b).magnitude();
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    const Vector2 d = target - current;
    const float sqr = d.sqrMagnitude();
    // Squaring loses the sign, so the step is checked first; a negative one moves away from
    // target. Equal points return early, avoiding division by zero below.
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + d * (maxDistanceDelta / std::sqrt(sqr));
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    return math::Abs(SignedAngle(from, to));
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // atan2 of cross and dot stays accurate near 0 and 180 degrees, unlike acos.
    const double cross = static_cast<double>(from.x) * to.y - static_cast<double>(from.y) * to.x;
    const double dot = static_cast<double>(from.x) * to.x + static_cast<double>(from.y) * to.y;
    // Without this, a zero vector could yield 180, since atan2(0, -0) is pi.
    if (cross == 0.0 && dot == 0.0) return 0.0f;
    return static_cast<float>(std::atan2(cross, dot) * (180.0 / 3.14159265358979323846));
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    maxLength = math::Max(maxLength, 0.0f);  // a negative limit must not flip the vector
    const float sqr = v.sqrMagnitude();
    if (sqr > maxLength * maxLength) return v * (maxLength / std::sqrt(sqr));
    return v;
}

Vector2 Vector2::Project(const Vector2& v, const Vector2& onNormal) {
    const float sqr = onNormal.sqrMagnitude();
    if (sqr < kNormalizeThreshold * kNormalizeThreshold) return zero;
    // Dividing by the squared length lets onNormal have other than unit length: (3, 4) onto (2, 0)
    // gives 6 / 4 = 1.5, hence (3, 0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector2 Vector2::ProjectOnPlane(const Vector2& v, const Vector2& normal) {
    return v - Project(v, normal);
}

}  // namespace ff
