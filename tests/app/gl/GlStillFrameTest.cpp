#include <gtest/gtest.h>

#include <functional>

#include "engine/core/DebugDraw.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/app/gl/GlTestSupport.h"

namespace ff::app {
namespace {

// A lit cube, a still particle, and two canvases with an image, a filled bar and a text.
constexpr const char* kStillScene = R"(
    {"name": "Sun", "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 1}}]},
    {"name": "Box", "position": [0, 0, 4], "components": [
        {"type": "MeshFilter", "fields": {"mesh": "meshes/Cube"}},
        {"type": "MeshRenderer", "fields": {"sharedMaterials": ["materials/Red"]}}]},
    {"name": "Sparks", "position": [1, 1, 5], "components": [{"type": "ParticleSystem", "fields": {
        "main": {"startSpeed": {"constant": 0}, "startSize": {"constant": 0.5}, "startLifetime": {"constant": 100}},
        "emission": {"rateOverTime": {"constant": 0}}, "shape": {"enabled": false}}}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasGroup"}], "children": [
        {"name": "Panel", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}},
            {"type": "Image", "fields": {"color": "#00FF00"}}]},
        {"name": "Bar", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [100, 20]}},
            {"type": "Image", "fields": {"type": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.5}}]},
        {"name": "Label", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [300, 60]}},
            {"type": "Text", "fields": {"text": "Score 0", "fontSize": 30}}]}]},
    {"name": "Top", "components": [{"type": "Canvas"}], "children": [
        {"name": "Cover", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [50, 50]}},
            {"type": "Image", "fields": {"color": "#0000FF"}}]}]})";

class GlStillFrameTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        LoadObjects(CameraObject() + "," + kStillScene);
        w.Get<ParticleSystem>("/Sparks")->Emit(1);
        w.Step();
    }
    bool Render(const RenderOptions& options = {}, int width = 270, int height = 480) {
        w.world().GetSystem<ScreenSize>().Set(width, height);
        EXPECT_TRUE(context_->Resize(width, height));
        return renderer_->Render(w.world(), width, height, options);
    }
};

// Frames that would show the same picture are not drawn again, even as the game steps on,
// and the framebuffer keeps the picture drawn last.
TEST_F(GlStillFrameTest, AStillSceneIsDrawnOnce) {
    EXPECT_TRUE(Render());
    for (int i = 0; i < 5; ++i) {
        w.Step();
        EXPECT_FALSE(Render()) << "frame " << i;
    }
    pixels_ = ReadPixels(270, 480);
    width_ = 270;
    height_ = 480;
    EXPECT_TRUE(Near(AtFraction(0.5f, 0.5f), {0, 0, 255, 255})) << "the top canvas" << AtFraction(0.5f, 0.5f);
    renderer_->Invalidate();
    EXPECT_TRUE(Render()) << "a lost picture is drawn again";
}

// Each kind of visible change draws the next frame, and only that one.
TEST_F(GlStillFrameTest, EachVisibleChangeDrawsOneFrame) {
    auto* white = w.assets().Get<Texture>("textures/White");
    Mesh mesh;
    mesh.SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}});
    mesh.SetTriangles({0, 1, 2});
    RenderOptions options;
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"object moved",
         [&] {
             w.Find("/Box")->transform().SetPosition({0.5f, 0, 4});
         }},
        {"material colour", [&] { w.assets().Get<Material>("materials/Red")->color = Color::blue; }},
        {"mesh swapped", [&] { w.Get<MeshFilter>("/Box")->mesh = &mesh; }},
        {"mesh changed in place",
         [&] {
             mesh.SetVertices({{-1, -1, 0}, {-1, 2, 0}, {1, 1, 0}});
         }},
        {"camera moved",
         [&] {
             w.Find("/Camera")->transform().SetPosition({0, 0.1f, 0});
         }},
        {"camera field of view", [&] { w.Get<Camera>("/Camera")->fieldOfView = 40; }},
        {"camera orthographic", [&] { w.Get<Camera>("/Camera")->orthographic = true; }},
        {"background", [&] { w.Get<Camera>("/Camera")->backgroundColor = Color::white; }},
        {"light", [&] { w.Get<Light>("/Sun")->intensity = 0.5f; }},
        {"fog", [&] { w.world().GetSystem<SceneRenderSettings>().fog = true; }},
        {"particle emitted", [&] { w.Get<ParticleSystem>("/Sparks")->Emit(1); }},
        {"image colour", [&] { w.Get<Image>("/Canvas/Panel")->color = Color::red; }},
        {"image sprite",
         [&] { w.Get<Image>("/Canvas/Panel")->sprite = w.assets().Get<Sprite>("sprites/Square"); }},
        {"texture pixels", [&] { white->SetPixel(0, 0, Color::black); }},
        {"rect size",
         [&] {
             w.Get<RectTransform>("/Canvas/Panel")->sizeDelta = {220, 100};
         }},
        {"fill amount", [&] { w.Get<Image>("/Canvas/Bar")->fillAmount = 0.75f; }},
        {"text", [&] { w.Get<Text>("/Canvas/Label")->text = "Score 1"; }},
        {"group alpha", [&] { w.Get<CanvasGroup>("/Canvas")->alpha = 0.5f; }},
        {"canvas order", [&] { w.Get<Canvas>("/Canvas")->sortingOrder = 5; }},
        {"object hidden", [&] { w.Find("/Top/Cover")->SetActive(false); }},
        {"overlay text", [&] { options.overlayText = "59 fps"; }},
        {"debug lines asked for", [&] { options.debugLines = true; }},
        {"debug line added",
         [&] {
             w.world().GetSystem<DebugDraw>().AddLine({0, 0, 3}, {1, 1, 3}, Color::red, 100);
         }},
    };
    ASSERT_TRUE(Render(options));
    for (const Case& c : cases) {
        c.change();
        EXPECT_TRUE(Render(options)) << c.what << " did not redraw";
        EXPECT_FALSE(Render(options)) << "nothing changed after: " << c.what;
    }
    EXPECT_TRUE(Render(options, 300, 480)) << "a new size";
    // An overlay lasts the frame it was asked for: shown, then gone again.
    w.world().GetSystem<ScreenOverlay>().DrawTexture({0, 0, 10, 10}, white, Color::red);
    w.Step();
    EXPECT_TRUE(Render(options, 300, 480)) << "overlay shown";
    w.Step();
    EXPECT_TRUE(Render(options, 300, 480)) << "overlay gone";
}

}  // namespace
}  // namespace ff::app
