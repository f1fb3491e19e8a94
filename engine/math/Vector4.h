/*
 * Defines a four-float value type whose simple arithmetic is constexpr and inline, while the
 * operations that need a root or a helper are only declared. The members change a vector in place
 * or measure it, and the free operators return new values. Nothing treats w specially: it is
 * added, scaled and compared like the rest, and the conversions at the end are where it is
 * supplied or dropped.
 */
#pragma once

#include <cassert>

#include "engine/math/Vector3.h"

namespace ff {

// 4D vector, used for homogeneous coordinates and matrix rows/columns.
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    // Only declared here because the type is still incomplete inside its own body; the constexpr
    // definitions follow the struct.
    static const Vector4 zero;
    static const Vector4 one;

    // Out-of-range indices assert in debug builds and fall back to the last component otherwise.
    constexpr float& operator[](int i) {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }
    constexpr float operator[](int i) const {
        assert(i >= 0 && i < 4);
        return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
    }

    float magnitude() const;
    // Avoids the root, so prefer it for comparing lengths. For a homogeneous point, w adds to the
    // result: (0, 0, 0, 1) gives 1, not 0.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Unit vector in the same direction; zero when the magnitude is below 1e-5.
    Vector4 normalized() const;
    void Normalize() { *this = normalized(); }
    constexpr void Scale(const Vector4& s) {
        x *= s.x;
        y *= s.y;
        z *= s.z;
        w *= s.w;
    }

    constexpr Vector4& operator+=(const Vector4& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(const Vector4& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    // The divisor is taken by value, so v /= v.w divides all four components by the old w, even
    // though w itself changes last. A zero divisor is not checked and yields infinities or NaN.
    constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }

    // Exact component comparison.
    friend constexpr bool operator==(const Vector4&, const Vector4&) = default;

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b);
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);  // t clamped to 0..1
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        // Values of t outside 0..1 extrapolate: from 2 to 6 with t = 1.5 gives 8. At t = 1
        // rounding can leave the result slightly off b.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta);
    // A negative maxLength counts as 0.
    static Vector4 ClampMagnitude(const Vector4& v, float maxLength);
    // Zero when onNormal is (nearly) zero.
    static Vector4 Project(const Vector4& v, const Vector4& onNormal);
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        // Chosen per component, so the result may equal neither input. A comparison with NaN is
        // false and picks b: a NaN in a is dropped, one in b is kept. Max does the same.
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z, a.w < b.w ? a.w : b.w};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z, a.w > b.w ? a.w : b.w};
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
};

inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    // Subtracting two points with w = 1 leaves w = 0, which is a direction.
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(const Vector4& v) {
    // Flips w too, so a point with w = 1 gets w = -1 and still divides out to the same position.
    // To mirror a point, negate only x, y and z.
    return {-v.x, -v.y, -v.z, -v.w};
}
constexpr Vector4 operator*(const Vector4& v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator*(float s, const Vector4& v) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator/(const Vector4& v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}

// w defaults to 0 (a direction); pass 1 for a point.
constexpr Vector4 ToVector4(const Vector3& v, float w = 0.0f) {
    return {v.x, v.y, v.z, w};
}
constexpr Vector3 ToVector3(const Vector4& v) {
    return {v.x, v.y, v.z};
}  // drops w, no divide

}  // namespace ff
