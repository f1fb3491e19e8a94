#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/SceneRenderSettings.h"
#include "tests/app/gl/GlTestSupport.h"

namespace ff::app {
namespace {

constexpr const char* kLookLibrary = R"({"assets": [
    {"id": "look/Plane", "kind": "Mesh", "fields": {"primitive": "Plane"}},
    {"id": "look/Grey", "kind": "Material", "fields": {"color": "#CCCCCC"}},
    {"id": "look/Sky", "kind": "Material", "fields": {"shader": "Skybox/Gradient", "color": "#2040FF",
        "colors": [{"name": "_HorizonColor", "value": "#FFFFFF"}, {"name": "_GroundColor", "value": "#804000"}]}},
    {"id": "look/Glow", "kind": "Material", "fields": {"color": "#FF0000",
        "colors": [{"name": "_EmissionColor", "value": [0, 0.8, 0]}]}},
    {"id": "look/HalfRed", "kind": "Material", "fields": {"shader": "Unlit/Color", "color": [1, 0, 0, 0.5]}},
    {"id": "look/Fog", "kind": "Material", "fields": {"shader": "Hidden/DepthFog",
        "colors": [{"name": "_FogColor", "value": "#00FF00"}],
        "floats": [{"name": "_FogStart", "value": 10}, {"name": "_FogEnd", "value": 20}]}}
]})";

std::string Object(const std::string& name, const std::string& place, const std::string& mesh,
                   const std::string& material) {
    return R"({"name": ")" + name + R"(", )" + place + R"(, "components": [
        {"type": "MeshFilter", "fields": {"mesh": ")" + mesh + R"("}},
        {"type": "MeshRenderer", "fields": {"sharedMaterials": [")" + material + R"("]}}]})";
}

int Brightness(Rgba c) {
    return c.r + c.g + c.b;
}

class GlLookTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(w.AddLibrary("library/look.json", kLookLibrary).empty()) << w.errors();
    }
    // The pixel where a world point is drawn.
    Rgba AtWorld(const Vector3& p) {
        const Vector3 screen = w.Get<Camera>("/Camera")->WorldToScreenPoint(p);
        return At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    // A grey floor under a cube that hovers over it, the sun straight overhead, seen from
    // above and behind.
    void LoadShadowScene(const std::string& environment, bool sunShadows = true) {
        LoadObjects(R"({"name": "Camera", "tag": "MainCamera", "position": [0, 6, -6], "rotation": [45, 0, 0],
                "components": [{"type": "Camera"}]},
            {"name": "Sun", "rotation": [90, 0, 0], "components": [{"type": "Light", "fields": {
                "type": "Directional", "intensity": 1, "shadows": )" +
                    std::string(sunShadows ? "true" : "false") + R"(}}]},
            {"name": "Env", "components": [{"type": "SceneEnvironment", "fields": {)" + environment + R"(}}]},)" +
                    Object("Floor", R"("position": [0, 0, 0])", "look/Plane", "look/Grey") + "," +
                    Object("Box", R"("position": [0, 1.5, 0])", "meshes/Cube", "look/Grey"));
        Draw(270, 480);
    }
};

// The sun's shadow falls on the floor under the cube, with a soft edge; the floor beside it
// stays lit. A scene that switches shadows off, or a sun without them, casts none.
TEST_F(GlLookTest, TheSunCastsSoftShadowsUnlessTheSceneOrTheLightSwitchesThemOff) {
    LoadShadowScene(R"("shadows": true)");
    const Rgba lit = AtWorld({2, 0, 0.2f});
    const Rgba shaded = AtWorld({0, 0, 0.2f});
    EXPECT_GT(Brightness(lit), 600) << lit;
    EXPECT_LT(Brightness(shaded), Brightness(lit) / 2) << shaded << " beside " << lit;
    // Across the edge the light comes back over a few pixels, not all at once.
    int between = 0;
    for (float x = 0.2f; x < 0.9f; x += 0.01f) {
        const int b = Brightness(AtWorld({x, 0, 0.2f}));
        if (b > Brightness(shaded) + 40 && b < Brightness(lit) - 40) ++between;
    }
    EXPECT_GE(between, 2);

    for (const auto& [environment, sunShadows] :
         {std::pair<std::string, bool>{R"("shadows": false)", true}, {R"("shadows": true)", false}}) {
        SCOPED_TRACE(environment + (sunShadows ? ", sun with shadows" : ", sun without"));
        LoadShadowScene(environment, sunShadows);
        EXPECT_TRUE(Near(AtWorld({0, 0, 0.2f}), AtWorld({2, 0, 0.2f}), 12))
            << AtWorld({0, 0, 0.2f}) << " beside " << AtWorld({2, 0, 0.2f});
    }
}

// A skybox material draws a gradient behind the scene: its top colour overhead, the fog
// colour at the horizon while fog is on, the ground colour below. Without one the camera's
// flat background shows.
TEST_F(GlLookTest, TheSkyIsAGradientBehindEverything) {
    LoadObjects(CameraObject(R"("fieldOfView": 120)") +
                R"(, {"name": "Env", "components": [{"type": "SceneEnvironment", "fields": {"skybox": "look/Sky"}}]})");
    Draw(100, 200);
    const Rgba top = At(50, 195);
    const Rgba horizon = At(50, 100);
    const Rgba below = At(50, 4);
    EXPECT_GT(top.b, 200) << top;
    EXPECT_LT(top.r, 120) << top;
    EXPECT_GT(Brightness(horizon), 700) << horizon;
    EXPECT_GT(below.r, below.b + 40) << below;

    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(Color::red);
    Draw(100, 200);
    EXPECT_TRUE(Near(At(50, 100), {255, 0, 0, 255}, 12)) << At(50, 100);

    RenderSettings::SetSkybox(nullptr);
    Draw(100, 200);
    EXPECT_TRUE(Near(At(50, 195), kBackground)) << At(50, 195);
}

// The emission colour is added to what light the surface gets (here only the ambient).
TEST_F(GlLookTest, EmissionAddsItsColourToTheLitSurface) {
    LoadObjects(CameraObject() + "," + Object("Box", R"("position": [0, 0, 3])", "meshes/Cube", "look/Glow"));
    Draw();
    const Rgba c = AtFraction(0.5f, 0.5f);
    EXPECT_NEAR(c.g, 204, 8) << c;  // 0.8 of emission
    EXPECT_NEAR(c.r, 51, 8) << c;   // red under the 0.2 ambient
}

// A surface faded below full alpha blends with what is behind it even in the opaque queue.
TEST_F(GlLookTest, AFadedOpaqueSurfaceBlendsOverTheBackground) {
    LoadObjects(CameraObject() + "," +
                Object("Quad", R"("position": [0, 0, 2], "scale": [3, 3, 1])", "meshes/Quad", "look/HalfRed"));
    Draw();
    const Rgba c = AtFraction(0.5f, 0.5f);
    EXPECT_NEAR(c.r, (255 + kBackground.r) / 2, 6) << c;
    EXPECT_NEAR(c.b, kBackground.b / 2, 6) << c;
}

// A fog pass reads the camera's depth: a cube nearer than the fog's start keeps its colour,
// the background past its end takes the fog colour. Without the camera's depth the pass is
// left out.
TEST_F(GlLookTest, ADepthFogPassFogsByTheCamerasDepth) {
    for (const bool depth : {true, false}) {
        SCOPED_TRACE(depth ? "with depth" : "without depth");
        LoadObjects(CameraObject(std::string(R"("farClipPlane": 100, "imagePasses": ["look/Fog"], "depthTexture": )") +
                                 (depth ? "true" : "false")) +
                    "," + Object("Box", R"("position": [0, 0, 3])", "meshes/Cube", "materials/UnlitRed"));
        Draw();
        EXPECT_TRUE(Near(AtFraction(0.5f, 0.5f), {255, 0, 0, 255})) << AtFraction(0.5f, 0.5f);
        EXPECT_TRUE(Near(At(2, 2), depth ? Rgba{0, 255, 0, 255} : kBackground)) << At(2, 2);
    }
}

}  // namespace
}  // namespace ff::app
