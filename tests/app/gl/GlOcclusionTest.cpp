/*
 * Checks when a ground rectangle hides a box from the camera. One table drives it: each case's box
 * is projected to screen bounds, the bounds are clamped to the screen and turned into four corner
 * rays, and those rays, the box and the view decide the answer. The cases vary the rectangle's
 * facing, the box's place and the depth precision.
 */
#include "app/gl/GlOcclusion.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/gl/GlShadowReach.h"

namespace ff::app {
namespace {

constexpr int kScreenWidth = 540;
constexpr int kScreenHeight = 960;

// The gun level's view: a camera 4.5 m up looking down the field at a 60 x 60 m ground laid
// 5 mm over the scene's own. A box is hidden only when the ground is proven to cover it.
TEST(GlOcclusionTest, ABoxIsHiddenOnlyWhereTheRectangleProvablyCoversIt) {
    const Vector3 eye{0, 4.5f, -9};
    const Matrix4x4 viewProjection =
        Matrix4x4::Perspective(60, static_cast<float>(kScreenWidth) / kScreenHeight, 0.3f, 1000) * Matrix4x4::LookAt(eye, {0, 0, 10});
    GlShadowReach reach;
    reach.Begin(Vector3::down, 100, 0.1f, viewProjection, kScreenWidth, kScreenHeight);
    // The near and far distances repeat those of the projection above, so change them together;
    // the 24 depth bits are replaced by each case's own.
    const GlOcclusion::View view{eye, (Vector3{0, 0, 10} - eye).normalized(), 0.3f, 1000, 24};
    const GlOcclusion::Rectangle up{{0, 0.005f, 10}, {{30, 0, 0}, {0, 0, 30}}, {0, 1, 0}, false};
    GlOcclusion::Rectangle down = up;
    down.front = {0, -1, 0};
    GlOcclusion::Rectangle downTwoSided = down;
    downTwoSided.twoSided = true;
    struct Case {
        const char* what;
        const GlOcclusion::Rectangle* occluder;
        Bounds box;
        int depthBits;
        bool hidden;
    };
    // The rectangle ends at z = 40. For a box ending at z = 42, the sight line over a top at y = 0
    // meets the rectangle's plane near z = 41.9, past the edge; over a top at y = -0.5 it meets it
    // near 36.8, still inside.
    const Case cases[] = {
        {"the scene's ground under it", &up, {{0, 0, 10}, {30, 0, 30}}, 24, true},
        {"too close for a 16-bit depth buffer", &up, {{0, 0, 10}, {30, 0, 30}}, 16, false},
        {"a box well under it", &up, {{0, -1, 10}, {1, 0.5f, 1}}, 16, true},
        {"reaching out past its far edge", &up, {{0, -0.25f, 38}, {1, 0.25f, 4}}, 24, false},
        {"as far, but deep enough to be seen through it", &up, {{0, -1, 38}, {1, 0.5f, 4}}, 24, true},
        {"standing on it", &up, {{0, 0.5f, 10}, {0.5f, 0.5f, 0.5f}}, 24, false},
        {"seen from its back", &down, {{0, -1, 10}, {1, 0.5f, 1}}, 24, false},
        {"two-sided, seen from its back", &downTwoSided, {{0, -1, 10}, {1, 0.5f, 1}}, 24, true},
        {"beyond its far edge", &up, {{0, -1, 60}, {1, 0.5f, 1}}, 24, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ASSERT_TRUE(reach.ScreenBounds(c.box, x0, y0, x1, y1));
        const auto w = static_cast<float>(kScreenWidth);
        const auto h = static_cast<float>(kScreenHeight);
        GlOcclusion::Ray rays[4];
        // Clamping keeps the rays to the part of the box that can be on screen; the wide ground
        // box reaches beyond it.
        GlOcclusion::CornerRays(viewProjection.inverse(), std::clamp(x0, 0.0f, w), std::clamp(y0, 0.0f, h),
                                std::clamp(x1, 0.0f, w), std::clamp(y1, 0.0f, h), kScreenWidth, kScreenHeight, rays);
        GlOcclusion::View v = view;
        v.depthBits = c.depthBits;
        EXPECT_EQ(GlOcclusion::Hides(*c.occluder, rays, c.box, v), c.hidden);
    }
}

}  // namespace
}  // namespace ff::app
