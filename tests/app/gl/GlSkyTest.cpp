#include "app/gl/GlSky.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Vector4.h"

namespace ff::app {
namespace {

constexpr int kSkyWidth = 90;
constexpr int kSkyHeight = 160;

Matrix4x4 View(const Vector3& eye, const Vector3& at, float farClip = 500) {
    return Matrix4x4::Perspective(60, static_cast<float>(kSkyWidth) / kSkyHeight, 0.3f, farClip) *
           Matrix4x4::LookAt(eye, at);
}

// Whether the ray through window point (x, y) meets the ground y = 0 within |x|, |z| <= half, in
// front of the eye and before the far plane: worked out on its own, to check the rows against.
bool HitsGround(const Matrix4x4& viewProjection, float x, float y, float half) {
    const Matrix4x4 inverse = viewProjection.inverse();
    const float nx = x / kSkyWidth * 2 - 1;
    const float ny = y / kSkyHeight * 2 - 1;
    const Vector4 n = inverse * Vector4{nx, ny, -1, 1};
    const Vector4 f = inverse * Vector4{nx, ny, 1, 1};
    const Vector3 from = Vector3{n.x, n.y, n.z} / n.w;
    const Vector3 to = Vector3{f.x, f.y, f.z} / f.w;
    if ((from.y > 0) == (to.y > 0)) return false;
    const Vector3 hit = from + (to - from) * (from.y / (from.y - to.y));
    return std::fabs(hit.x) <= half && std::fabs(hit.z) <= half;
}

// The rows a ground plane covers from side to side are the sky's to skip: never a row whose
// ends miss the ground, and not many fewer than those that meet it. A strip narrower than the
// view, a ground past the far plane, a view of the sky alone and a ground seen side on cover
// none; a ceiling covers rows from the top.
TEST(GlSkyTest, RowsCoveredSideToSideByARectangle) {
    struct Case {
        const char* what;
        Vector3 eye, at;
        float farClip;
        GlSky::Cover cover;
        bool fromBottom;  // rows expected from the bottom (else from the top, else none)
        bool fromTop;
    };
    const GlSky::Cover ground{{0, 0, 0}, {50, 0, 0}, {0, 0, 50}};
    const Case cases[] = {
        {"a wide ground ahead and below", {0, 2, -10}, {0, 0, 20}, 500, ground, true, false},
        {"a path narrower than the view", {0, 2, -10}, {0, 0, 20}, 500, {{0, 0, 0}, {1, 0, 0}, {0, 0, 50}}, false,
         false},
        {"the ground past the far plane", {0, 2, -10}, {0, 0, 20}, 3, ground, false, false},
        {"the sky alone", {0, 2, -10}, {0, 40, 20}, 500, ground, false, false},
        {"a ceiling above", {0, 2, -10}, {0, 4, 20}, 500, {{0, 6, 0}, {50, 0, 0}, {0, 0, 50}}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Matrix4x4 viewProjection = View(c.eye, c.at, c.farClip);
        int bottom = -1, top = -1;
        GlSky::CoveredRows(viewProjection, kSkyWidth, kSkyHeight, &c.cover, 1, bottom, top);
        EXPECT_EQ(bottom > 0, c.fromBottom) << bottom;
        EXPECT_EQ(top > 0, c.fromTop) << top;
        EXPECT_LT(bottom + top, kSkyHeight);
        if (c.cover.centre.y != 0) continue;
        // Against the ground worked out apart: every row given is covered end to end, and at most
        // a few rows that are go uncounted.
        int truth = 0;
        while (truth < kSkyHeight && HitsGround(viewProjection, 0, static_cast<float>(truth) + 0.5f, c.cover.halfU.x) &&
               HitsGround(viewProjection, kSkyWidth, static_cast<float>(truth) + 0.5f, c.cover.halfU.x))
            ++truth;
        EXPECT_LE(bottom, truth);
        EXPECT_GE(bottom, truth - 3);
    }
    int bottom = -1, top = -1;
    GlSky::CoveredRows(View({0, 2, -10}, {0, 0, 20}), kSkyWidth, kSkyHeight, nullptr, 0, bottom, top);
    EXPECT_EQ(bottom, 0);
    EXPECT_EQ(top, 0);
}

}  // namespace
}  // namespace ff::app
