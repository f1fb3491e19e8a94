/*
 * Computes lengths, angles, projections and bounded steps from the inline arithmetic of the
 * header. Nothing here keeps state. Thresholds and early returns catch degenerate vectors before a
 * division by their length, and squared lengths are compared where the root itself is not needed.
 */
#include "engine/math/Vector3.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace ff {

namespace {
constexpr float kNormalizeThreshold = 1e-5f;
constexpr double kRad2DegD = 180.0 / 3.14159265358979323846;
}  // namespace

float Vector3::magnitude() const {
    return std::sqrt(sqrMagnitude());
}

Vector3 Vector3::normalized() const {
    const float mag = magnitude();
    return mag > kNormalizeThreshold ? *this / mag : zero;
}

float Vector3::Distance(const Vector3& a, const Vector3& b) {
    return (a - b).magnitude();
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 d = target - current;
    const float sqr = d.sqrMagnitude();
    // The zero test prevents 0/0 below. The sign test is needed because squaring hides it: a delta
    // of -2 from the origin towards (3, 4, 0) must step away, by a factor of -2/5, to (-1.2, -1.6,
    // 0).
    if (sqr == 0.0f || (maxDistanceDelta >= 0.0f && sqr <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + d * (maxDistanceDelta / std::sqrt(sqr));
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    // atan2(|a x b|, a . b) stays accurate near 0 and 180 degrees, unlike acos of the cosine.
    const double ax = from.x, ay = from.y, az = from.z;
    const double bx = to.x, by = to.y, bz = to.z;
    // A product of two floats fits a double exactly (24 + 24 bits in 53), so little is lost when
    // nearly equal products cancel.
    const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
    const double cross = std::sqrt(cx * cx + cy * cy + cz * cz);
    const double dot = ax * bx + ay * by + az * bz;
    if (cross == 0.0 && dot == 0.0) return 0.0f;
    return static_cast<float>(std::atan2(cross, dot) * kRad2DegD);
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // The axis supplies only the sign; the angle is not measured in the plane across it.
    return Angle(from, to) * math::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    maxLength = math::Max(maxLength, 0.0f);  // a negative limit must not flip the vector
    const float sqr = v.sqrMagnitude();
    if (sqr > maxLength * maxLength) return v * (maxLength / std::sqrt(sqr));
    return v;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqr = onNormal.sqrMagnitude();
    if (sqr < kNormalizeThreshold * kNormalizeThreshold) return zero;
    // Dividing by the squared length lets onNormal have any length: (3, 4, 0) on (2, 0, 0) gives 6
    // / 4 = 1.5, so (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

}  // namespace ff
