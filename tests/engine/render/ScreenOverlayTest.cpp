/*
 * Runs a behaviour that draws textures through Overlay from LateUpdate, then reads back what the
 * world's ScreenOverlay holds. After a step pending() is empty and drawn() lists the requests of
 * that frame alone. The fixture loads one texture and a scene with a single drawing object; the
 * tests then change its mark count or call the overlay directly.
 */
#include "engine/render/ScreenOverlay.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/engine/render/RenderTestSupport.h"

namespace ff {

// Draws its marks from LateUpdate, as a crosshair does, while `marks` is above zero.
class OverlayProbe : public Behaviour {
    FF_CLASS(OverlayProbe, Behaviour)
public:
    Ref<Texture> mark;
    int marks = 1;
    void LateUpdate() override {
        for (int i = 0; i < marks; ++i)
            Overlay::DrawTexture({10.0f * static_cast<float>(i), 20, 16, 16}, mark.get(), Color::red);
    }
};
// Registration lets the scene JSON set both fields by name, which is how the fixture passes the
// texture and a count of 2.
FF_REGISTER(OverlayProbe) {
    t.FF_FIELD(mark).FF_FIELD(marks);
}

namespace {

class ScreenOverlayTest : public ::testing::Test {
protected:
    ScreenOverlayTest() : w(InlineAssetsOnly()) {
        // Added before the scene loads, because the scene refers to textures/Cross by its id.
        EXPECT_TRUE(w.AddLibrary("library/overlay.json", R"({"assets": [
          {"id": "textures/Cross", "kind": "Texture", "fields": {"width": 16, "height": 16}}]})")
                        .empty());
        w.AddScene("Aim", R"({"objects": [{"name": "Gun", "components": [
          {"type": "OverlayProbe", "fields": {"mark": "textures/Cross", "marks": 2}}]}]})");
        EXPECT_TRUE(w.Load("Aim")) << w.errors();
        probe = w.Get<OverlayProbe>("/Gun");
    }
    ScreenOverlay& overlay() { return w.world().GetSystem<ScreenOverlay>(); }

    HeadlessWorld w;
    OverlayProbe* probe = nullptr;
};

TEST_F(ScreenOverlayTest, WhatAFrameDrawsIsWhatThePlayerGetsForThatFrameOnly) {
    w.Step();
    ASSERT_EQ(overlay().drawn().size(), 2u);
    EXPECT_TRUE(overlay().pending().empty());
    // Index 1 is the mark from the loop's second pass, so x = 10 * 1 = 10.
    const OverlayTexture& second = overlay().drawn()[1];
    EXPECT_EQ(second.texture.get(), probe->mark.get());
    EXPECT_FLOAT_EQ(second.rect.x, 10);
    EXPECT_FLOAT_EQ(second.rect.y, 20);
    EXPECT_EQ(second.color, Color::red);
    w.Step();
    EXPECT_EQ(overlay().drawn().size(), 2u) << "drawn again, not piled up";
    probe->marks = 0;
    w.Step();
    EXPECT_TRUE(overlay().drawn().empty());
    probe->gameObject().SetActive(false);
    // Back above zero, so the empty list below comes from the inactive object and not from the
    // count.
    probe->marks = 1;
    w.Step();
    EXPECT_TRUE(overlay().drawn().empty()) << "an inactive object draws nothing";
}

TEST_F(ScreenOverlayTest, MissingTexturesBadPlacesAndRunawayLoopsAreLoggedAndSkipped) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    Texture* mark = probe->mark.get();
    probe->marks = 0;
    // A null texture, a NaN position and an infinite width are each refused at the call with one
    // warning, which makes the three counted below.
    overlay().DrawTexture({0, 0, 1, 1}, nullptr);
    overlay().DrawTexture({kNaN, 0, 1, 1}, mark);
    overlay().DrawTexture({0, 0, std::numeric_limits<float>::infinity(), 1}, mark);
    EXPECT_TRUE(overlay().pending().empty());
    EXPECT_EQ(w.log().Count(LogLevel::Warning), 3u);

    // The 100 requests over the limit are dropped, and one log line covers them all.
    probe->marks = static_cast<int>(ScreenOverlay::kMaxPerFrame) + 100;
    w.Step();
    EXPECT_EQ(overlay().drawn().size(), ScreenOverlay::kMaxPerFrame);
    EXPECT_EQ(w.log().Count("more than 4096 textures in one frame"), 1u) << "logged once a frame";
}

}  // namespace
}  // namespace ff
