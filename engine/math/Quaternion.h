#pragma once

#include <cmath>

#include "engine/math/Vector3.h"

namespace ff {

// Rotation as a unit quaternion. Positive angles follow the left-hand rule: looking along the
// axis, rotation is clockwise, so Euler(0, 90, 0) turns forward to right and Euler(90, 0, 0)
// tips forward down. The default value is the identity.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Degrees. Applied about z first, then x, then y: Euler(x, y, z) == Qy * Qx * Qz.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Inverse of Euler(); each angle in [0, 360). At gimbal lock (x = +-90) z is reported as 0.
    Vector3 eulerAngles() const;

    // Degrees about axis (normalised here); identity for a zero axis.
    static Quaternion AngleAxis(float angle, const Vector3& axis);
    // Angle in degrees 0..360 and unit axis; identity gives 0 about +x.
    void ToAngleAxis(float& angle, Vector3& axis) const;

    // Rotation whose +z faces forward and whose +y lies in the plane of forward and up.
    // Zero forward gives identity; when forward is parallel to up the shortest turn from +z
    // to forward is used instead.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up);
    // Shortest rotation taking direction from to direction to. Opposite vectors give a 180 degree
    // turn about an axis perpendicular to from; a zero vector gives identity.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    // Normalised linear interpolation along the shorter arc; t clamped to 0..1.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Constant-speed interpolation along the shorter arc; t clamped to 0..1.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Rotates from towards to by at most maxDegreesDelta; never overshoots, and a negative or NaN
    // step leaves from unchanged.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // Angle in degrees (0..180) of the rotation taking a to b.
    static float Angle(const Quaternion& a, const Quaternion& b);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Identity for a (nearly) zero quaternion.
    static Quaternion Inverse(const Quaternion& q);
    static Quaternion Normalize(const Quaternion& q);
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    // Exact component comparison (q and -q are the same rotation but compare unequal).
    friend constexpr bool operator==(const Quaternion&, const Quaternion&) = default;
};

// Composition: (a * b) * v == a * (b * v), i.e. b is applied first.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Rotates v by q (q is assumed to be unit length).
constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    const Vector3 u{q.x, q.y, q.z};
    const Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

// False when a component is NaN or infinite: bad data to refuse before it spreads.
[[nodiscard]] inline bool IsFinite(const Quaternion& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

}  // namespace ff
