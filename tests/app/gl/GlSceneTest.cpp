#include <gtest/gtest.h>

#include "engine/core/DebugDraw.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/ui/RawImage.h"
#include "tests/app/gl/GlTestSupport.h"

namespace ff::app {
namespace {

// A sun shining along +z, from behind the camera onto the faces turned towards it.
constexpr const char* kSun =
    R"({"name": "Sun", "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 1}}]})";

std::string Cube(const std::string& name, float x, float y, float z,
                 const std::string& material = "materials/Red", const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
           ", " + std::to_string(z) + R"(], )" + extra + R"("components": [
        {"type": "MeshFilter", "fields": {"mesh": "meshes/Cube"}},
        {"type": "MeshRenderer", "fields": {"sharedMaterials": [")" +
           material + R"("]}}]})";
}

// The same scene on desktop GL 3.3 and on ES 3.0, where the shaders must compile unchanged.
class GlCubeTest : public GlTest, public ::testing::WithParamInterface<OffscreenContext::Api> {
protected:
    void SetUp() override {
        api_ = GetParam();
        GlTest::SetUp();
    }
};

// A lit cube ahead fills the middle; the corners keep the background. Only the front face is
// lit by the sun, so a culling or winding fault (the inside faces showing) turns it dark.
TEST_P(GlCubeTest, LitCubeCoversTheCentreAndTheCornersShowTheBackground) {
    LoadObjects(CameraObject() + "," + kSun + "," + Cube("Box", 0, 0, 3));
    Draw();
    for (auto [fx, fy] : {std::pair{0.5f, 0.5f}, {0.4f, 0.45f}, {0.6f, 0.55f}}) {
        const Rgba c = AtFraction(fx, fy);
        EXPECT_GT(c.r, 230) << fx << ", " << fy << ": " << c;
        EXPECT_LT(c.g, 20) << c;
        EXPECT_LT(c.b, 20) << c;
    }
    for (auto [x, y] : {std::pair{0, 0}, {269, 0}, {0, 479}, {269, 479}})
        EXPECT_TRUE(Near(At(x, y), kBackground)) << x << ", " << y << ": " << At(x, y);
}
INSTANTIATE_TEST_SUITE_P(Apis, GlCubeTest,
                         ::testing::Values(OffscreenContext::Api::OpenGl33Core,
                                           OffscreenContext::Api::OpenGlEs30),
                         [](const auto& param) {
                             return param.param == OffscreenContext::Api::OpenGl33Core
                                        ? std::string("Desktop33")
                                        : std::string("Es30");
                         });

// Linear fog from 10 to 60: a cube near the camera keeps its colour, one at 50 is mostly fog.
TEST_F(GlTest, FogTintsAFarObjectAndLeavesANearOne) {
    LoadObjects(CameraObject("\"farClipPlane\": 200") + "," +
                R"({"name": "Env", "components": [{"type": "SceneEnvironment", "fields": {"fog": true,
                    "fogColor": "#00FF00", "fogStartDistance": 10, "fogEndDistance": 60}}]},)" +
                Cube("Near", -1.2f, 0, 5, "materials/UnlitRed") + "," +
                Cube("Far", 10, 0, 50, "materials/UnlitRed", R"("scale": [8, 8, 8], )"));
    Draw();
    const Rgba nearPixel = At(270 / 2 - 270 / 4, 240);
    EXPECT_GT(nearPixel.r, 240) << nearPixel;
    EXPECT_LT(nearPixel.g, 15) << nearPixel;
    // At about 50 units the fog factor is about 0.2: mostly green, a little red.
    const Rgba farPixel = At(270 / 2 + 270 / 4, 240);
    EXPECT_GT(farPixel.g, 170) << farPixel;
    EXPECT_GT(farPixel.r, 25) << farPixel;
    EXPECT_LT(farPixel.r, 80) << farPixel;
}

// Orthographic size 2 shows 4 units of height whatever the distance: a cube of side 2 covers
// the middle half of the view, near or far.
TEST_F(GlTest, OrthographicCameraShowsTheSameSizeAtAnyDistance) {
    for (float z : {3.0f, 40.0f}) {
        LoadObjects(CameraObject(R"("orthographic": true, "orthographicSize": 2)") + "," +
                    Cube("Box", 0, 0, z, "materials/UnlitRed", R"("scale": [2, 2, 2], )"));
        Draw(200, 200);
        EXPECT_GT(At(100, 100).r, 240) << z;
        EXPECT_GT(At(100, 53).r, 240) << "just inside the bottom edge at " << z;
        EXPECT_TRUE(Near(At(100, 46), kBackground)) << "just below the cube at " << z << ": " << At(100, 46);
        EXPECT_TRUE(Near(At(46, 100), kBackground)) << z;
        EXPECT_GT(At(53, 100).r, 240) << z;
    }
}

// Half-transparent quads blend over the opaque cube behind them and over each other back to
// front, whatever order the file gives: the nearer red one listed first still ends on top.
TEST_F(GlTest, TransparentSurfacesBlendBackToFrontOverOpaqueOnes) {
    ASSERT_TRUE(w.AddLibrary("library/glass.json", R"({"assets": [
        {"id": "materials/GlassRed", "kind": "Material", "fields": {"color": [1, 0, 0, 0.5], "renderQueue": 3000}},
        {"id": "materials/UnlitGreen", "kind": "Material", "fields": {"shader": "Unlit/Color", "color": "#00FF00"}}
        ]})")
                    .empty())
        << w.errors();
    auto glass = [](const std::string& name, float z, const std::string& material) {
        return R"({"name": ")" + name + R"(", "position": [0, 0, )" + std::to_string(z) +
               R"(], "scale": [3, 3, 1], "components": [{"type": "MeshFilter", "fields": {"mesh": "meshes/Quad"}},
                   {"type": "MeshRenderer", "fields": {"sharedMaterials": [")" +
               material + R"("]}}]})";
    };
    LoadObjects(CameraObject() + "," + kSun + "," + glass("Near", 2, "materials/GlassRed") + "," +
                glass("Far", 2.5f, "materials/GlassBlue") + "," +
                Cube("Box", 0, 0, 4, "materials/UnlitGreen"));
    Draw();
    // Green, then blue over it at half, then red over that at half.
    const Rgba c = AtFraction(0.5f, 0.5f);
    EXPECT_NEAR(c.r, 128, 6) << c;
    EXPECT_NEAR(c.g, 64, 6) << c;
    EXPECT_NEAR(c.b, 64, 6) << c;
}

// A mirrored object (negative scale) still shows its outer, lit faces.
TEST_F(GlTest, MirroredObjectsKeepTheirOuterFaces) {
    LoadObjects(CameraObject() + "," + kSun + "," +
                Cube("Box", 0, 0, 3, "materials/Red", R"("scale": [-1, 1, 1], )"));
    Draw();
    EXPECT_GT(AtFraction(0.5f, 0.5f).r, 230) << AtFraction(0.5f, 0.5f);
}

// Sprites and particles are drawn: a white sprite to the left, a burst of particles to the right.
TEST_F(GlTest, SpritesAndParticlesAreDrawn) {
    LoadObjects(CameraObject() + "," +
                R"({"name": "Sprite", "position": [-1, 0, 5], "components": [
                    {"type": "SpriteRenderer", "fields": {"sprite": "sprites/Square", "color": "#FFFF00"}}]},
                   {"name": "Sparks", "position": [1, 0, 5], "components": [{"type": "ParticleSystem", "fields": {
                    "main": {"startSpeed": {"constant": 0}, "startSize": {"constant": 0.8}, "startColor": "#00FFFF",
                             "startLifetime": {"constant": 10}},
                    "emission": {"rateOverTime": {"constant": 0}, "bursts": [{"time": 0, "count": 5}]},
                    "shape": {"enabled": false}}}]})");
    w.Step(0.02, 2);
    Draw(200, 200);
    // Camera at 60 degrees: at 5 units the view is about 5.8 units tall, so one unit is ~35 pixels.
    const Rgba sprite = At(100 - 35, 100);
    EXPECT_GT(sprite.r, 240) << sprite;
    EXPECT_GT(sprite.g, 240) << sprite;
    EXPECT_LT(sprite.b, 20) << sprite;
    const Rgba spark = At(100 + 35, 100);
    EXPECT_GT(spark.g, 200) << spark;
    EXPECT_GT(spark.b, 200) << spark;
    EXPECT_LT(spark.r, 60) << spark;
}

// Bad data is skipped quietly: no mesh, an empty reference, a broken code-made mesh, a NaN
// position, a sprite renderer without sprite, a material whose texture is gone. The sound
// cube is still drawn, with no GL error.
TEST_F(GlTest, BrokenRenderersAreSkippedAndTheRestDrawn) {
    LoadObjects(CameraObject() + "," + Cube("Box", 0, 0, 3, "materials/UnlitRed") + "," +
                R"({"name": "NoFilter", "position": [0, 0, 2], "components": [{"type": "MeshRenderer"}]},
                   {"name": "EmptyFilter", "position": [0, 0, 2], "components": [{"type": "MeshFilter"},
                        {"type": "MeshRenderer", "fields": {"sharedMaterials": ["materials/Red"]}}]},
                   {"name": "Broken", "position": [0, 0, 2], "components": [{"type": "MeshFilter"},
                        {"type": "MeshRenderer"}]},
                   {"name": "Lost", "position": [0, 0, 2], "components": [{"type": "MeshFilter", "fields": {"mesh": "meshes/Cube"}},
                        {"type": "MeshRenderer"}]},
                   {"name": "NoSprite", "position": [0, 0, 2], "components": [{"type": "SpriteRenderer"}]})");
    Mesh broken;
    broken.SetVertices({{0, 0, 0}, {1, 0, 0}});
    broken.SetTriangles({0, 1, 7});
    ASSERT_FALSE(broken.problem().empty());
    w.Get<MeshFilter>("/Broken")->mesh = &broken;
    auto* lost = w.Find("/Lost");
    lost->transform().SetLocalPosition({std::nanf(""), 0, 2});
    auto texture = std::make_unique<Texture>();
    Material material;
    material.color = Color::green;
    material.mainTexture = texture.get();
    w.Get<MeshRenderer>("/Lost")->SetSharedMaterial(&material);
    texture.reset();  // gone before drawing
    Draw();
    const Rgba c = AtFraction(0.5f, 0.5f);
    EXPECT_GT(c.r, 240) << c;
    EXPECT_LT(c.g, 15) << c;
    EXPECT_EQ(w.errors(), "");
}

// Textures are uploaded again when their pixels change, and freed once the asset is gone.
TEST_F(GlTest, TexturesFollowTheirRevisionAndAreFreedWithTheirAsset) {
    auto texture = std::make_unique<Texture>();
    ASSERT_TRUE(texture->Resize(2, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            texture->SetPixel(x, y, Color::red);
    LoadObjects(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Picture", "components": [{"type": "RawImage"}]}]})");
    w.Get<RawImage>("/Canvas/Picture")->texture = texture.get();
    Draw();
    EXPECT_GT(AtFraction(0.5f, 0.5f).r, 240);
    const std::size_t cached = renderer_->cachedTextureCount();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            texture->SetPixel(x, y, Color::blue);
    Draw();
    EXPECT_GT(AtFraction(0.5f, 0.5f).b, 240) << "the new pixels were not uploaded";
    EXPECT_EQ(renderer_->cachedTextureCount(), cached) << "the same GL texture is refilled";
    texture.reset();
    for (int i = 0; i < 61; ++i)
        renderer_->Render(w.world(), 270, 480, {});
    EXPECT_EQ(renderer_->cachedTextureCount(), cached - 1);
}

// A mesh made in code is uploaded again when its vertices are replaced, and freed with it.
TEST_F(GlTest, CodeMeshesFollowTheirVerticesAndAreFreedWithTheirAsset) {
    LoadObjects(CameraObject(R"("orthographic": true, "orthographicSize": 1)") + "," +
                R"({"name": "Shape", "position": [0, 0, 5], "components": [{"type": "MeshFilter"},
                    {"type": "MeshRenderer", "fields": {"sharedMaterials": ["materials/UnlitRed"]}}]})");
    auto mesh = std::make_unique<Mesh>();
    // A square over the left half of the view, wound clockwise as seen from the camera.
    auto square = [](float x0, float x1) {
        return std::vector<Vector3>{{x0, -1, 0}, {x0, 1, 0}, {x1, 1, 0}, {x1, -1, 0}};
    };
    mesh->SetVertices(square(-1, 0));
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    w.Get<MeshFilter>("/Shape")->mesh = mesh.get();
    Draw(100, 100);
    EXPECT_GT(At(25, 50).r, 240);
    EXPECT_TRUE(Near(At(75, 50), kBackground));
    const std::size_t cached = renderer_->cachedMeshCount();

    mesh->SetVertices(square(0, 1));
    Draw(100, 100);
    EXPECT_TRUE(Near(At(25, 50), kBackground)) << "the old vertices are still drawn";
    EXPECT_GT(At(75, 50).r, 240);
    EXPECT_EQ(renderer_->cachedMeshCount(), cached);

    // Edits of the same length, back and forth: the allocator may hand the same buffers back.
    for (float shift : {-1.0f, 1.0f, -1.0f}) {
        std::vector<Vector3> moved = mesh->vertices();
        for (Vector3& v : moved)
            v.x += shift;
        mesh->SetVertices(std::move(moved));
        Draw(100, 100);
        const bool left = shift < 0;
        EXPECT_EQ(At(25, 50).r > 240, left) << "shift " << shift;
        EXPECT_EQ(At(75, 50).r > 240, !left) << "shift " << shift;
    }

    mesh.reset();
    for (int i = 0; i < 61; ++i)
        renderer_->Render(w.world(), 100, 100, {});
    EXPECT_EQ(renderer_->cachedMeshCount(), cached - 1);
}

// Debug lines show only when asked; the corner text too.
TEST_F(GlTest, DebugLinesAndCornerTextWhenAsked) {
    LoadObjects(CameraObject());
    auto& debug = w.world().GetSystem<DebugDraw>();
    debug.SetEnabled(true);
    debug.AddLine({-5, 0, 5}, {5, 0, 5}, Color::yellow, 10);
    Draw();
    EXPECT_TRUE(Near(At(135, 240), kBackground)) << "lines are off unless asked";
    RenderOptions options;
    options.debugLines = true;
    options.overlayText = "60 fps";
    Draw(270, 480, options);
    EXPECT_GT(CountDifferent(0, 238, 270, 242, kBackground), 200) << "a yellow line across the middle";
    EXPECT_GT(CountDifferent(0, 440, 80, 480, kBackground), 20) << "the corner text";
    EXPECT_EQ(CountDifferent(0, 0, 270, 200, kBackground), 0);
}

// Screen overlays land on their rectangle in pixels.
TEST_F(GlTest, ScreenOverlayTexturesLandOnTheirRectangle) {
    LoadObjects(CameraObject());
    auto* white = w.assets().Get<Texture>("textures/White");
    w.world().GetSystem<ScreenOverlay>().DrawTexture({10, 20, 30, 40}, white, Color::red);
    w.Step();
    Draw();
    EXPECT_GT(At(10, 20).r, 240);
    EXPECT_GT(At(39, 59).r, 240);
    EXPECT_TRUE(Near(At(9, 20), kBackground));
    EXPECT_TRUE(Near(At(40, 59), kBackground));
    EXPECT_TRUE(Near(At(10, 60), kBackground));
}

// A camera's image pass runs over what it drew: a red tint keeps only the red of the background.
TEST_F(GlTest, ImagePassTintsTheCamerasImage) {
    ASSERT_TRUE(w.AddLibrary("library/pass.json",
                             R"({"assets": [{"id": "materials/RedPass", "kind": "Material", "fields": {
                                 "shader": "Hidden/Tint", "color": [1, 0, 0, 1]}}]})")
                    .empty())
        << w.errors();
    LoadObjects(CameraObject(R"("imagePasses": ["materials/RedPass"])"));
    Draw();
    const Rgba c = AtFraction(0.5f, 0.5f);
    EXPECT_NEAR(c.r, kBackground.r, 2) << c;
    EXPECT_LT(c.g, 3) << c;
    EXPECT_LT(c.b, 3) << c;
}

}  // namespace
}  // namespace ff::app
