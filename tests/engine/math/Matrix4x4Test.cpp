/*
 * Checks matrices by their storage slots, by what they do to points and by cancelling them against
 * their inverses. A shared table of poses feeds the TRS and inverse tests; the expected points
 * come from quaternion and vector operations, which ties the matrix conventions to the quaternion
 * ones. Singular matrices must invert to zero and unusable projections must return identity, so
 * these tests also pin what callers get for bad input.
 */
#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"

namespace ff {
namespace {

struct Trs {
    Vector3 pos;
    Quaternion rot;
    Vector3 scale;
};

// The third pose matters most for order: uneven scale with a three-axis rotation exposes a swap of
// scale and rotation, which the uniform scale of the second pose would hide because it commutes
// with rotation.
const Trs kTransforms[] = {
    {{0, 0, 0}, Quaternion::identity(), {1, 1, 1}},
    {{1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2}},
    {{-5, 0.5f, 10}, Quaternion::Euler(30, -60, 45), {1, 3, 0.25f}},
    {{100, -200, 50}, Quaternion::Euler(-80, 200, 10), {-1, 1, 1}},  // mirrored
};

TEST(Matrix4x4, StorageIsColumnMajor) {
    constexpr Matrix4x4 t = Matrix4x4::Translate({7, 8, 9});
    // Element (row, col) is m[row + col * 4], so the translation in column 3 starts at index 12.
    static_assert(t.m[12] == 7 && t.m[13] == 8 && t.m[14] == 9);
    static_assert(t(0, 3) == 7 && t(2, 3) == 9);
    static_assert(t.GetColumn(3) == Vector4{7, 8, 9, 1});
    static_assert(t.GetRow(0) == Vector4{1, 0, 0, 7});
    static_assert(t.transpose().GetRow(3) == Vector4{7, 8, 9, 1});
    static_assert(Matrix4x4{} == Matrix4x4::identity());
    Matrix4x4 m = Matrix4x4::zero();
    m.SetRow(1, {1, 2, 3, 4});
    // Runs after SetRow and overwrites the element they share: (1, 3) goes from 4 to 6.
    m.SetColumn(3, {5, 6, 7, 8});
    EXPECT_EQ(m(1, 0), 1.0f);
    EXPECT_EQ(m(1, 3), 6.0f);
    EXPECT_EQ(m.m[15], 8.0f);
}

TEST(Matrix4x4, TrsTransformsScaleThenRotateThenTranslate) {
    const Vector3 p{0.5f, -1, 2};
    for (const Trs& c : kTransforms) {
        const Matrix4x4 m = Matrix4x4::TRS(c.pos, c.rot, c.scale);
        const Vector3 expected = c.rot * Vector3::Scale(c.scale, p) + c.pos;
        EXPECT_TRUE(Near(m.MultiplyPoint(p), expected, 1e-4f));
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected, 1e-4f));
        // Directions ignore translation, so c.pos is left out of the expected value.
        EXPECT_TRUE(Near(m.MultiplyVector(p), c.rot * Vector3::Scale(c.scale, p), 1e-4f));
        EXPECT_TRUE(
            Near(m, Matrix4x4::Translate(c.pos) * Matrix4x4::Rotate(c.rot) * Matrix4x4::Scale(c.scale)));
    }
}

TEST(Matrix4x4, InverseUndoesTrsAndProjections) {
    for (const Trs& c : kTransforms) {
        const Matrix4x4 m = Matrix4x4::TRS(c.pos, c.rot, c.scale);
        // Float rounding of the inverse is scaled by the translation (up to 200 here).
        EXPECT_TRUE(Near(m * m.inverse(), Matrix4x4::identity(), 1e-4f));
        EXPECT_TRUE(Near(m.inverse() * m, Matrix4x4::identity(), 1e-4f));
    }
    const Matrix4x4 p = Matrix4x4::Perspective(60, 1.5f, 0.1f, 100);
    EXPECT_TRUE(Near(p.inverse() * p, Matrix4x4::identity(), 1e-5f));
    EXPECT_FLOAT_EQ(Matrix4x4::Scale({2, 3, 4}).determinant(), 24.0f);
    // Rotation and translation don't change the determinant, so it is the product of the scales: 1
    // * 1 * -2.
    EXPECT_FLOAT_EQ(Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {1, 1, -2}).determinant(),
                    -2.0f);
}

TEST(Matrix4x4, SingularInverseIsZero) {
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero());
    Matrix4x4 m;
    // m starts as identity, so rows 1 and 2 both become (0, 1, 0, 0) and the determinant is 0.
    m.SetRow(2, m.GetRow(1));  // two equal rows
    EXPECT_EQ(m.inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToClipRange) {
    const float n = 0.3f, f = 1000.0f, fov = 60.0f, aspect = 16.0f / 9.0f;
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, n, f);
    const float tanHalf = std::tan(fov * 0.5f * math::kDeg2Rad);
    // MultiplyPoint divides by w, so these are depths after the divide: -1 at the near plane and 1
    // at the far plane.
    EXPECT_NEAR(p.MultiplyPoint({0, 0, n}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, f}).z, 1.0f, 1e-5f);
    // Frustum corners land on the clip-space corners at any depth.
    for (float d : {n, 10.0f, f}) {
        // At depth d the view is d * tanHalf high from centre to edge, and aspect times that wide,
        // because fov is the vertical angle. Dividing by w = d cancels the depth.
        const Vector3 corner = p.MultiplyPoint({d * tanHalf * aspect, -d * tanHalf, d});
        EXPECT_NEAR(corner.x, 1.0f, 1e-4f);
        EXPECT_NEAR(corner.y, -1.0f, 1e-4f);
    }
    EXPECT_FLOAT_EQ((p * Vector4{0, 0, 5, 1}).w, 5.0f);  // w is the view depth
    // A zero aspect, an empty depth range and a 180 degree view, whose half-angle tangent is
    // unbounded, have no usable projection.
    EXPECT_EQ(Matrix4x4::Perspective(60, 0, n, f), Matrix4x4::identity());
    EXPECT_EQ(Matrix4x4::Perspective(60, aspect, 5, 5), Matrix4x4::identity());
    EXPECT_EQ(Matrix4x4::Perspective(180, aspect, n, f), Matrix4x4::identity());
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheUnitCube) {
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 8, -2, 6, 1, 11);
    EXPECT_TRUE(Near(o.MultiplyPoint({-4, -2, 1}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({8, 6, 11}), {1, 1, 1}));
    // The centre of the box: (-4 + 8) / 2, (-2 + 6) / 2 and (1 + 11) / 2.
    EXPECT_TRUE(Near(o.MultiplyPoint({2, 2, 6}), {0, 0, 0}));
    // Left equals right, so the width to divide by is zero.
    EXPECT_EQ(Matrix4x4::Ortho(1, 1, 0, 1, 0, 1), Matrix4x4::identity());
}

TEST(Matrix4x4, LookAtPutsTargetStraightAhead) {
    const Vector3 eye{3, 4, -5};
    const Vector3 target{-1, 2, 7};
    const Matrix4x4 view = Matrix4x4::LookAt(eye, target);
    EXPECT_TRUE(Near(view.MultiplyPoint(eye), Vector3::zero, 1e-5f));
    // The target lands on +z at its full distance, here the length of (-4, -2, 12), about 12.8.
    EXPECT_TRUE(Near(view.MultiplyPoint(target), {0, 0, Vector3::Distance(eye, target)}, 1e-4f));
    const Matrix4x4 camToWorld = Matrix4x4::TRS(eye, Quaternion::LookRotation(target - eye), Vector3::one);
    // A view matrix undoes the camera's own pose, so LookAt and LookRotation must build the same
    // axes, including the default up.
    EXPECT_TRUE(Near(view * camToWorld, Matrix4x4::identity(), 1e-5f));
}

TEST(Matrix4x4, MultiplyPointSkipsDivideByZeroW) {
    Matrix4x4 m = Matrix4x4::zero();
    // The bottom row stays zero, so w is 0 for every point and x comes back undivided as 1 * 2.
    m(0, 0) = 1;
    const Vector3 r = m.MultiplyPoint({2, 3, 4});
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z));
    EXPECT_EQ(r, (Vector3{2, 0, 0}));
}

}  // namespace
}  // namespace ff
