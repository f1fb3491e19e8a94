/*
 * Gives the math tests readable values and tolerant comparisons. GoogleTest finds the PrintTo
 * overloads by argument-dependent lookup, so they must stay in the namespace of the types they
 * print. The comparison helpers return AssertionResult, which lets EXPECT_TRUE report the
 * differing values.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "engine/math/Math.h"

namespace ff {

// Readable failure messages instead of gtest's byte dumps.
inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Vector4& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "Q(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// The tolerance is absolute and per component, so large coordinates need a wider tol. A NaN
// component fails its comparison and counts as a mismatch.
inline testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-5f) {
    if (std::abs(a.x - b.x) <= tol && std::abs(a.y - b.y) <= tol && std::abs(a.z - b.z) <= tol)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(a) << " vs " << testing::PrintToString(b);
}

// q and -q are the same rotation.
inline testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float tol = 1e-5f) {
    // The dot is the cosine of half the angle between the two, so the default tol of 1e-5 accepts
    // about 0.5 degrees.
    const float d = std::abs(Quaternion::Dot(a.normalized(), b.normalized()));
    if (d >= 1.0f - tol) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << testing::PrintToString(a) << " vs " << testing::PrintToString(b) << " |dot| = " << d;
}

inline testing::AssertionResult Near(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        // Negating <= makes a NaN element fail; testing > tol would let it pass.
        if (!(std::abs(a.m[i] - b.m[i]) <= tol))
            return testing::AssertionFailure() << "element " << i << ": " << a.m[i] << " vs " << b.m[i];
    }
    return testing::AssertionSuccess();
}

}  // namespace ff
