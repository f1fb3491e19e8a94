#include "app/gl/GlShadowReach.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Quaternion.h"

namespace ff::app {
namespace {

using Shade = GlShadowReach::Shade;

constexpr int kWidth = 200;
constexpr int kHeight = 400;

// A camera 6 m up and 10 m back from the origin looking at it, the sun straight overhead; a
// wide flat ground at y = 0 and a 1 m box standing on it at the origin.
class GlShadowReachTest : public ::testing::Test {
protected:
    void SetUp() override {
        viewProjection_ = Matrix4x4::Perspective(60, static_cast<float>(kWidth) / kHeight, 0.3f, 500) *
                          Matrix4x4::LookAt({0, 6, -10}, {0, 0, 0});
        Begin(Vector3::down);
    }
    void Begin(const Vector3& sun) { reach_.Begin(sun, 100, 0.1f, viewProjection_, kWidth, kHeight); }

    static constexpr int kBox = 1;
    const Bounds ground_{{0, 0, 0}, {50, 0, 50}};
    const Bounds box_{{0, 0.5f, 0}, {0.5f, 0.5f, 0.5f}};
    Matrix4x4 viewProjection_;
    GlShadowReach reach_;
};

// The ground under the box is read with the map only around where the box's shadow falls,
// and only where the sun's rays carry it: a sun from the side carries it off to that side.
TEST_F(GlShadowReachTest, AWideReceiverIsSplitAroundWhereTheShadowFalls) {
    reach_.AddCaster(kBox, box_);
    const GlShadowReach::Result overhead = reach_.Receive(0, ground_, true, true);
    ASSERT_EQ(overhead.shade, Shade::kSplit);
    ASSERT_EQ(overhead.count, 1);
    const GlShadowReach::Rect& rect = overhead.rects[0];
    const GlShadowReach::Rect under = reach_.ScreenRect(Bounds{{0, 0, 0}, {0.5f, 0, 0.5f}});
    EXPECT_LE(rect.x0, under.x0);
    EXPECT_LE(rect.y0, under.y0);
    EXPECT_GE(rect.x1, under.x1);
    EXPECT_GE(rect.y1, under.y1);
    EXPECT_LT(rect.area(), kWidth * kHeight / 4);

    Begin(Vector3(1, -1, 0).normalized());
    reach_.AddCaster(kBox, box_);
    const GlShadowReach::Result slanted = reach_.Receive(0, ground_, true, true);
    ASSERT_EQ(slanted.shade, Shade::kSplit);
    ASSERT_EQ(slanted.count, 1);
    const GlShadowReach::Rect along = reach_.ScreenRect(Bounds{{1, 0, 0}, {0.1f, 0, 0.1f}});
    EXPECT_GE(slanted.rects[0].x1, along.x1);
    EXPECT_GT(slanted.rects[0].x1, rect.x1);
}

// Shadows of casters far apart are read in rectangles of their own, never overlapping and no
// more of them than the limit (the nearest join), and every shadow lies within one of them.
TEST_F(GlShadowReachTest, ShadowsFarApartGetRectanglesOfTheirOwn) {
    std::vector<Vector3> spots = {{0, 0.5f, 0}, {-6, 0.5f, 10}};
    reach_.AddCaster(kBox, box_);
    reach_.AddCaster(2, Bounds{spots[1], {0.5f, 0.5f, 0.5f}});
    const GlShadowReach::Result two = reach_.Receive(0, ground_, true, true);
    ASSERT_EQ(two.shade, Shade::kSplit);
    EXPECT_EQ(two.count, 2);
    for (int i = 0; i < 8; ++i) {
        spots.push_back({static_cast<float>(i % 4) * 4 - 6, 0.5f, static_cast<float>(i / 4) * 8 + 20});
        reach_.AddCaster(3 + i, Bounds{spots.back(), {0.3f, 0.3f, 0.3f}});
    }
    const GlShadowReach::Result many = reach_.Receive(0, ground_, true, true);
    ASSERT_EQ(many.shade, Shade::kSplit);
    EXPECT_GE(many.count, 1);
    EXPECT_LE(many.count, GlShadowReach::kMaxRects);
    for (int i = 0; i < many.count; ++i)
        for (int j = i + 1; j < many.count; ++j) {
            const GlShadowReach::Rect& a = many.rects[i];
            const GlShadowReach::Rect& b = many.rects[j];
            EXPECT_TRUE(a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0) << i << " and " << j << " overlap";
        }
    for (const Vector3& spot : spots) {
        const GlShadowReach::Rect under = reach_.ScreenRect(Bounds{{spot.x, 0, spot.z}, {0.3f, 0, 0.3f}});
        bool held = false;
        for (int i = 0; i < many.count; ++i) {
            const GlShadowReach::Rect& r = many.rects[i];
            held = held || (r.x0 <= under.x0 && r.y0 <= under.y0 && r.x1 >= under.x1 && r.y1 >= under.y1);
        }
        EXPECT_TRUE(held) << "the shadow under " << spot.x << ", " << spot.z;
    }
}

// The map holds only casters whose shadow can fall on a receiver on screen: one off to the
// side over empty ground is left out, as is one whose shadow falls where the camera does
// not look; a receiver that may shade itself needs itself in the map.
TEST_F(GlShadowReachTest, TheMapNeedsOnlyCastersWhoseShadowsAreSeen) {
    reach_.AddCaster(kBox, box_);
    reach_.AddCaster(2, Bounds{{0, 0.5f, -40}, {0.5f, 0.5f, 0.5f}});  // behind the camera
    reach_.AddCaster(3, Bounds{{0, 0.5f, 5}, {0.5f, 0.5f, 0.5f}});
    EXPECT_FALSE(reach_.Used(kBox));
    (void)reach_.Receive(-1, Bounds{{0, 0, 0}, {2, 0, 2}}, true, true);  // a mat under the first box
    EXPECT_TRUE(reach_.Used(kBox));
    EXPECT_FALSE(reach_.Used(2));
    EXPECT_FALSE(reach_.Used(3));
    EXPECT_FALSE(reach_.Used(99));
    (void)reach_.Receive(3, Bounds{{0, 0.5f, 5}, {0.5f, 0.5f, 0.5f}}, false, true);
    EXPECT_TRUE(reach_.Used(3));
    Begin(Vector3::down);
    EXPECT_FALSE(reach_.Used(kBox));
}

// A caster lying on the ground so little above it that the map's bias hides any shadow it
// could cast there (a path, a rug) does not count for the ground, by the map's numbers of the
// gun level: a bias of 16.5 cm along the rays, the filter reading 12.4 cm across them, a sun
// 50 degrees up. Above the bias it counts, and without a bias every caster counts.
TEST_F(GlShadowReachTest, ACasterWithinTheMapsBiasAboveTheGroundDoesNotCount) {
    const Vector3 sun = Vector3(0, -std::sin(50 * 3.14159265f / 180), std::cos(50 * 3.14159265f / 180));
    struct Case {
        const char* what;
        float height;  // of a 3 m by 3 m slab with its bottom at the ground
        bool bias;
        Shade expected;
    };
    const Case cases[] = {
        {"a path 2 cm high", 0.02f, true, Shade::kPlain},
        {"a kerb 10 cm high", 0.10f, true, Shade::kSplit},
        {"a path 2 cm high, no bias given", 0.02f, false, Shade::kSplit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Begin(sun);
        if (c.bias) reach_.SetBias(0.165f, 0.124f);
        reach_.AddCaster(2, Bounds{{0, c.height * 0.5f, 0}, {1.5f, c.height * 0.5f, 1.5f}});
        EXPECT_EQ(reach_.Receive(-1, ground_, true, true).shade, c.expected);
        EXPECT_EQ(reach_.Used(2), c.expected != Shade::kPlain);
    }
}

// Which receivers read the map at all, by where they stand and what they are.
TEST_F(GlShadowReachTest, ReceiversNoShadowReachesAreDrawnPlain) {
    reach_.AddCaster(kBox, box_);
    struct Case {
        const char* what;
        int id;
        Bounds box;
        bool flat;
        bool splittable;
        Shade expected;
    };
    const Case cases[] = {
        {"a box beside the caster, out of its shadow", 2, {{3, 0.5f, 0}, {0.5f, 0.5f, 0.5f}}, false, true, Shade::kPlain},
        {"a box above the caster, towards the sun", 2, {{0, 3, 0}, {0.5f, 0.5f, 0.5f}}, false, true, Shade::kPlain},
        {"a small box under it", 2, {{0, -0.5f, 0}, {0.4f, 0.4f, 0.4f}}, false, true, Shade::kShadowed},
        {"the caster itself, not flat", kBox, box_, false, true, Shade::kShadowed},
        {"the caster itself, flat", kBox, {{0, 0.5f, 0}, {0.5f, 0, 0.5f}}, true, true, Shade::kPlain},
        {"the wide ground, blended so drawn once", -1, ground_, true, false, Shade::kShadowed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(reach_.Receive(c.id, c.box, c.flat, c.splittable).shade, c.expected);
    }
}

TEST_F(GlShadowReachTest, ScreenRectsCoverWhatIsSeenAndNothingOffScreen) {
    const GlShadowReach::Rect middle = reach_.ScreenRect(box_);
    EXPECT_FALSE(middle.empty());
    EXPECT_LT(middle.x0, kWidth / 2);
    EXPECT_GT(middle.x1, kWidth / 2);
    // Far off to the side, or behind the eye: nothing.
    EXPECT_TRUE(reach_.ScreenRect(Bounds{{200, 0, 0}, {1, 1, 1}}).empty());
    EXPECT_TRUE(reach_.ScreenRect(Bounds{{0, 6, -20}, {1, 1, 1}}).empty());
    // A strip of ground reaching from behind the eye to ahead of it shows only in the lower
    // part of the screen, up to where its far end is.
    const GlShadowReach::Rect strip = reach_.ScreenRect(Bounds{{0, 0, -10}, {0.5f, 0, 12}});
    const GlShadowReach::Rect end = reach_.ScreenRect(Bounds{{0, 0, 2}, {0.5f, 0, 0}});
    EXPECT_EQ(strip.y0, 0);
    EXPECT_LE(strip.y1, end.y1 + 1);
    EXPECT_LT(strip.area(), static_cast<long>(kWidth) * kHeight);
    // A rotated and scaled box is held by the world box around it.
    const Bounds turned = GlShadowReach::WorldBox(
        {{0, 0, 0}, {1, 0.5f, 0.5f}}, Matrix4x4::TRS({2, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2}));
    EXPECT_NEAR(turned.center.x, 2, 1e-5);
    EXPECT_NEAR(turned.extents.x, 1, 1e-5);
    EXPECT_NEAR(turned.extents.z, 2, 1e-5);
}

}  // namespace
}  // namespace ff::app
