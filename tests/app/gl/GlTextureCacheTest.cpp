#include "app/gl/GlTextureCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/gl/OffscreenContext.h"
#include "engine/render/Texture.h"

namespace ff::app {
namespace {

// The white inside of a texture is where a filtered read meets only opaque white texels: the
// interface draws that part as plain colour, so it must never reach a texel of another colour.
TEST(GlTextureCacheTest, TheWhiteInsideKeepsHalfATexelFromAnyOtherTexel) {
    std::string error;
    auto context = OffscreenContext::Create(8, 8, error);
    if (!context || !context->MakeCurrent()) GTEST_SKIP() << error;
    GlTextureCache cache;
    cache.Init();

    Texture panel;
    panel.width = 32;
    panel.height = 16;
    panel.pattern = TexturePattern::RoundedBox;
    panel.radius = 4;
    ASSERT_TRUE(panel.Prepare().empty());
    cache.Get(&panel);
    const Rect inside = cache.WhiteInside(&panel);
    ASSERT_GT(inside.width, 0);
    ASSERT_GT(inside.height, 0);
    // Every texel a linear read within it can touch is opaque white.
    const auto texel = [&](float t, int size) {
        return static_cast<int>(std::floor(t * static_cast<float>(size) - 0.5f));
    };
    for (float u : {inside.x, inside.xMax()})
        for (float v : {inside.y, inside.yMax()})
            for (int dx = 0; dx < 2; ++dx)
                for (int dy = 0; dy < 2; ++dy) {
                    const int x = texel(u, panel.width) + dx;
                    const int y = texel(v, panel.height) + dy;
                    ASSERT_GE(x, 0);
                    ASSERT_GE(y, 0);
                    EXPECT_EQ(panel.pixels()[static_cast<std::size_t>(y * panel.width + x)], 0xFFFFFFFFu)
                        << u << ", " << v;
                }
    // The corners' rounding stays outside.
    EXPECT_GT(inside.x, 0);
    EXPECT_LT(inside.xMax(), 1);

    // Tinted grey, or white only at its rim: no inside.
    Texture grey;
    grey.width = grey.height = 8;
    grey.color = Color{0.5f, 0.5f, 0.5f, 1};
    ASSERT_TRUE(grey.Prepare().empty());
    cache.Get(&grey);
    EXPECT_LE(cache.WhiteInside(&grey).width, 0);
    Texture ring;
    ring.width = ring.height = 16;
    ring.pattern = TexturePattern::Circle;
    ring.border = 2;
    ASSERT_TRUE(ring.Prepare().empty());
    cache.Get(&ring);
    EXPECT_LE(cache.WhiteInside(&ring).width, 0);
    // Not uploaded yet: nothing is known of it.
    Texture fresh;
    fresh.width = fresh.height = 8;
    ASSERT_TRUE(fresh.Prepare().empty());
    EXPECT_LE(cache.WhiteInside(&fresh).width, 0);
}

}  // namespace
}  // namespace ff::app
