#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Services.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "game/fx/Emission.h"
#include "game/fx/FogController.h"
#include "game/fx/FogShader.h"
#include "game/fx/OffsetMaterial.h"
#include "game/fx/SetAlpha.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

constexpr const char* kLibrary = R"({"assets": [
  {"id": "fx/Shared", "kind": "Material", "fields": {"color": "#808080"}},
  {"id": "fx/Fog", "kind": "Material", "fields": {"shader": "Hidden/DepthFog"}},
  {"id": "fx/A", "kind": "Texture", "fields": {"color": "#FF0000"}},
  {"id": "fx/B", "kind": "Texture", "fields": {"color": "#00FF00"}},
  {"id": "fx/C", "kind": "Texture", "fields": {"color": "#0000FF"}},
  {"id": "fx/Tune", "kind": "AudioClip", "fields": {"definition": "tone freq 440 seconds 1"}}]})";

void ExpectColor(const Color& got, const Color& want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
    EXPECT_NEAR(got.a, want.a, tolerance);
}

struct FxWorld : HeadlessWorld {
    explicit FxWorld(const std::string& objects) {
        EXPECT_TRUE(AddLibrary("library/fx.json", kLibrary).empty()) << errors();
        AddScene("FxTest", R"({"objects": [)" + objects + "]}");
        EXPECT_TRUE(Load("FxTest")) << errors();
    }
    // Whole frames of `step` until the game clock reads `seconds`.
    void RunUntil(double seconds, double step = 0.02) {
        while (world().time().scaledNowUs() < TimeState::ToMicros(seconds))
            Step(step);
    }
    Color MeshColor(const char* path) { return Get<MeshRenderer>(path)->material()->color; }
    Material* Shared() { return assets().Get<Material>("fx/Shared"); }
};

// A full fade each second, then back, timed from the start of the game; the library's
// material, shared by others, is never touched.
TEST(MaterialEffectsTest, ColorBlinkerFadesToColor2InOneSecondAndBackInTheNext) {
    FxWorld w(R"({"name": "Lamp", "components": [{"type": "MeshRenderer", "fields": {"sharedMaterials": ["fx/Shared"]}},
      {"type": "ColorBlinker", "fields": {"FadeDuration": 1, "Color1": [0, 0, 0, 1], "Color2": [1, 1, 1, 1]}}]})");
    const struct {
        double until;
        float level;
    } checks[] = {{0.5, 0.5f}, {1.0, 1}, {1.5, 0.5f}, {2.0, 0}, {2.24, 0.24f}};
    for (const auto& c : checks) {
        SCOPED_TRACE(c.until);
        w.RunUntil(c.until);
        ExpectColor(w.MeshColor("/Lamp"), Color(c.level, c.level, c.level, 1));
    }
    ExpectColor(w.Shared()->color, Color(0.502f, 0.502f, 0.502f, 1), 0.01f);
}

TEST(MaterialEffectsTest, ColorBlinkerStartingLateShowsColor2FirstAndFadesBack) {
    FxWorld w(R"({"name": "Late", "active": false, "components": [{"type": "MeshRenderer"},
      {"type": "ColorBlinker", "fields": {"FadeDuration": 1, "Color1": [0, 0, 0, 1], "Color2": [1, 1, 1, 1]}}]})");
    w.RunFor(3);
    w.Find("/Late")->SetActive(true);
    w.Step();
    ExpectColor(w.MeshColor("/Late"), Color::white);
    w.RunFor(0.5);
    ExpectColor(w.MeshColor("/Late"), Color(0.5f, 0.5f, 0.5f, 1), 0.03f);
}

// Everything flasher finds on its object swings together; speed 1 at 0.24 s is 0.24 of the way.
TEST(MaterialEffectsTest, FlasherDrivesEveryKindOfComponentItsObjectCarries) {
    const std::string fields = R"({"type": "flasher", "fields": {"speed": 1, "col1": [0, 0, 0, 1], "col2": [1, 1, 1, 1]}})";
    FxWorld w(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "CanvasGroup"}, )" +
              fields + R"(]},
        {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}, )" + fields + R"(]}]},
      {"name": "Sign", "components": [{"type": "SpriteRenderer"}, {"type": "Light"}, )" + fields + R"(]},
      {"name": "Hazard", "components": [{"type": "MeshRenderer"}, )" + fields + "]}");
    w.RunUntil(0.24);
    const Color quarter(0.24f, 0.24f, 0.24f, 1);
    ExpectColor(w.Get<Image>("/Canvas/Panel")->color, quarter);
    EXPECT_NEAR(w.Get<CanvasGroup>("/Canvas/Panel")->alpha, 0.544f, 1e-4f);
    ExpectColor(w.Get<Text>("/Canvas/Label")->color, quarter);
    ExpectColor(w.Get<SpriteRenderer>("/Sign")->material()->color, quarter);
    EXPECT_NEAR(w.Get<Light>("/Sign")->intensity, 1.2f, 1e-4f);
    // A mesh flashes red to white whatever the colours say.
    ExpectColor(w.MeshColor("/Hazard"), Color(1, 0.24f, 0.24f, 1));
    w.RunUntil(1.5);  // on the way back
    EXPECT_NEAR(w.Get<CanvasGroup>("/Canvas/Panel")->alpha, 0.7f, 1e-4f);
    EXPECT_NEAR(w.Get<Light>("/Sign")->intensity, 2.5f, 1e-4f);
}

// Sampled once a second from 1 s after its first frame: near whole seconds the ping-pong to 3
// sits near its ends, so the colour alternates between the two.
TEST(MaterialEffectsTest, EmissionSetsTheEmissionColourOfItsMaterialOnceASecond) {
    FxWorld w(R"({"name": "Sign", "components": [
        {"type": "MeshRenderer", "fields": {"sharedMaterials": ["fx/Shared", "fx/Shared"]}},
        {"type": "Emission", "fields": {"meshType": "Mesh", "MaterialNum": 1, "color1": [0, 0, 0, 1], "color2": [1, 0.5, 0, 1]}}]},
      {"name": "Body", "components": [{"type": "SkinnedMeshRenderer"},
        {"type": "Emission", "fields": {"meshType": "skinMesh", "MaterialNum": 3}}]})");
    auto emission = [&] { return w.Get<MeshRenderer>("/Sign")->materials()[1]->GetColor(Emission::kEmissionColor); };
    // Its first frame came at 0.02 s, so the samples come at 1.02 s, 2.02 s ...
    w.RunUntil(1);
    EXPECT_FALSE(w.Get<MeshRenderer>("/Sign")->materials()[1]->HasProperty(Emission::kEmissionColor));
    w.Step();
    ExpectColor(emission(), Color(1, 0.5f, 0, 1));
    w.RunUntil(2.02);
    ExpectColor(emission(), Color(0, 0, 0, 1), 0.07f);
    EXPECT_FALSE(w.Get<MeshRenderer>("/Sign")->materials()[0]->HasProperty(Emission::kEmissionColor));
    // A material number the renderer does not have is said once, and the pulse stops.
    w.RunFor(3);
    EXPECT_EQ(w.log().Count("MaterialNum 3 is not one of its renderer's"), 1u);
}

// 0.2 alpha a second: a full fade out takes 5 s of game time, ends at 0 or a hair below and
// then stays; each renderer on a direct child fades with its own material copy.
TEST(MaterialEffectsTest, SetAlphaFadesOutInFiveSecondsAndThenStops) {
    FxWorld w(R"({"name": "Ghost", "components": [{"type": "SetAlpha", "fields": {"fadeType": "FadeOut",
        "skinType": "SkinMeshRenderer", "Color_RunTime": [0.2, 0.4, 0.6], "Offset": 1}}], "children": [
        {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "fields": {"sharedMaterials": ["fx/Shared"]}}]},
        {"name": "Head", "components": [{"type": "SkinnedMeshRenderer", "fields": {"sharedMaterials": ["fx/Shared"]}}]}]})");
    auto* fade = w.Get<SetAlpha>("/Ghost");
    ASSERT_EQ(fade->SkinMeshColor.size(), 2u);
    EXPECT_EQ(fade->SkinMeshColor[1].get(), w.Get<SkinnedMeshRenderer>("/Ghost/Head"));
    w.RunUntil(2.5);
    EXPECT_NEAR(fade->Offset, 0.5f, 1e-3f);
    ExpectColor(w.Get<SkinnedMeshRenderer>("/Ghost/Head")->material()->color, Color(0.2f, 0.4f, 0.6f, fade->Offset));
    w.RunUntil(5);
    EXPECT_LE(fade->Offset, 1e-4f);
    EXPECT_GT(fade->Offset, -0.005f);
    const float last = fade->Offset;
    w.RunFor(3);
    EXPECT_EQ(fade->Offset, last);
    EXPECT_FLOAT_EQ(w.Shared()->color.a, 1);
}

// Extra meshes fade every material they have; a child without its renderer leaves a gap
// that is said and skipped.
TEST(MaterialEffectsTest, SetAlphaFadesCustomMeshesAndSkipsMissingRenderers) {
    FxWorld w(R"({"name": "Crate", "components": [{"type": "SetAlpha", "fields": {"fadeType": "FadeIn",
        "skinType": "MeshRenderer", "extraMeshes": "HaveExtraMeshes", "Color_RunTime": [1, 1, 1],
        "customMeshes": [{"CustomMesh": "/Lid"}]}}], "children": [
        {"name": "Empty"},
        {"name": "Side", "children": [{"name": "Deep", "components": [{"type": "MeshRenderer"}]}]}]},
      {"name": "Lid", "components": [{"type": "MeshRenderer", "fields": {"sharedMaterials": ["fx/Shared", "fx/Shared"]}}]})");
    w.RunFor(1);
    auto* fade = w.Get<SetAlpha>("/Crate");
    ASSERT_EQ(fade->MeshRendererColor.size(), 1u);
    EXPECT_FALSE(fade->MeshRendererColor[0]);
    EXPECT_EQ(w.log().Count("child 0 has no MeshRenderer"), 1u);
    for (Material* m : w.Get<MeshRenderer>("/Lid")->materials())
        EXPECT_NEAR(m->color.a, fade->Offset, 1e-6f);
    EXPECT_NEAR(fade->Offset, 0.2f, 0.01f);
}

TEST(MaterialEffectsTest, MaterialAlphaFadesInOverTheGamesFirstTwoSeconds) {
    FxWorld w(R"({"name": "Enemy", "components": [{"type": "SkinnedMeshRenderer"}, {"type": "MaterialAlpha"}]})");
    w.RunUntil(1);
    ExpectColor(w.Get<SkinnedMeshRenderer>("/Enemy")->material()->color, Color(1, 1, 1, 0.5f));
}

// 4000 physics steps of 0.00025 add up to about one texture width.
TEST(MaterialEffectsTest, OffsetMaterialScrollsAboutOneWidthIn4000PhysicsSteps) {
    FxWorld w(R"({"name": "River", "components": [{"type": "MeshRenderer"}, {"type": "OffsetMaterial"}]})");
    w.RunUntil(80);
    EXPECT_EQ(w.world().time().fixedTime(), 80.0f);
    const Vector2 offset = w.Get<MeshRenderer>("/River")->material()->mainTextureOffset;
    EXPECT_NEAR(offset.x, 1, 1e-3f);
    EXPECT_EQ(offset.y, 0);
}

// Each world's seed picks one of the three, and across seeds every one comes up.
TEST(MaterialEffectsTest, RandomTexturePicksOneOfItsTextures) {
    std::set<std::string> seen;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        HeadlessWorld w({.seed = seed});
        ASSERT_TRUE(w.AddLibrary("library/fx.json", kLibrary).empty());
        w.AddScene("Poster", R"({"objects": [{"name": "Poster", "components": [{"type": "MeshRenderer"},
            {"type": "RandomTexture", "fields": {"textures": ["fx/A", "fx/B", "fx/C"]}}]},
          {"name": "Blank", "components": [{"type": "MeshRenderer"}, {"type": "RandomTexture"}]}]})");
        ASSERT_TRUE(w.Load("Poster")) << w.errors();
        const Texture* picked = w.Get<MeshRenderer>("/Poster")->material()->mainTexture.get();
        ASSERT_NE(picked, nullptr);
        seen.insert(picked->id());
        EXPECT_EQ(w.Get<MeshRenderer>("/Blank")->material()->mainTexture.get(), nullptr);
        EXPECT_EQ(w.log().Count("no textures to pick from"), 1u);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"fx/A", "fx/B", "fx/C"}));
}

std::string FogScene(const char* environment) {
    return std::string(R"({"name": "Music", "components": [{"type": "AudioSource", "fields": {"playOnAwake": false}}]},
      {"name": "Env", "children": [{"name": "City", "active": false}, {"name": "Desert", "active": false},
                                    {"name": "Subway", "active": false}, {"name": "Beach", "active": false}]},
      {"name": "Look", "components": [{"type": "SceneEnvironment", "fields": {"fog": true, "fogMode": "Exponential"}},
        {"type": "FogController", "fields": {"BGM": "/Music", "SuggestedBgm": "fx/Tune", "fogStartDistance": 12,
          "fogEndDistance": 48, "fogColor": [0.8, 0.6, 0.4], "environment": )") +
           environment + R"(, "Env_": ["/Env/City", "/Env/Desert", "/Env/Subway", "/Env/Beach"]}}]})";
}

std::string ShownEnvironments(HeadlessWorld& w) {
    std::string shown;
    for (const char* name : {"City", "Desert", "Subway", "Beach"})
        if (w.Find(std::string("/Env/") + name)->activeSelf()) shown += name;
    return shown;
}

TEST(MaterialEffectsTest, FogControllerSetsLinearFogShowsItsEnvironmentAndStartsTheTune) {
    FxWorld w(FogScene(R"("Beach")"));
    EXPECT_EQ(ShownEnvironments(w), "Beach");
    const SceneRenderSettings& fog = RenderSettings::current();
    EXPECT_TRUE(fog.fog);
    EXPECT_EQ(fog.fogMode, FogMode::Linear);
    EXPECT_EQ(fog.fogStartDistance, 12);
    EXPECT_EQ(fog.fogEndDistance, 48);
    ExpectColor(fog.fogColor, Color(0.8f, 0.6f, 0.4f, 1));
    auto* music = w.Get<AudioSource>("/Music");
    EXPECT_EQ(music->clip.get(), w.assets().Get<AudioClip>("fx/Tune"));
    EXPECT_FALSE(music->isPlaying());  // "Music" reads 0 on a fresh save: stopped
}

// The music switch decides; a value that is neither leaves the source as it was.
TEST(MaterialEffectsTest, FogControllerPlaysOrStopsTheTuneAsTheMusicSwitchSays) {
    const struct {
        int music;
        bool playing;
    } cases[] = {{1, true}, {0, false}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.music);
        HeadlessWorld w;
        ASSERT_TRUE(w.AddLibrary("library/fx.json", kLibrary).empty());
        w.world().prefs().SetInt(keys::Music, c.music);
        w.AddScene("FogTest", std::string(R"({"objects": [)") + FogScene(R"("City")") + "]}");
        ASSERT_TRUE(w.Load("FogTest")) << w.errors();
        auto* music = w.Get<AudioSource>("/Music");
        if (c.music == 2) {
            EXPECT_FALSE(music->isPlaying());
            music->Play();
            w.Get<FogController>("/Look")->Start();
        }
        EXPECT_EQ(music->isPlaying(), c.playing);
        EXPECT_EQ(ShownEnvironments(w), "City");
    }
}

// A place that is none of the four (only code can make one) shows no scenery; a list too
// short for the place is said, and the fog and tune are still set.
TEST(MaterialEffectsTest, FogControllerShowsNoSceneryForAnUnknownOrMissingPlace) {
    FxWorld w(FogScene(R"("Subway")"));
    auto* look = w.Get<FogController>("/Look");
    w.Find("/Env/Subway")->SetActive(false);
    look->environment = static_cast<EnvironmentType>(7);
    look->Start();
    EXPECT_EQ(ShownEnvironments(w), "");
    look->environment = EnvironmentType::Beach;
    look->Env_.resize(2);
    look->fogColor = Color::blue;
    look->Start();
    EXPECT_EQ(ShownEnvironments(w), "");
    EXPECT_EQ(w.log().Count("no scenery at Env_[3]"), 1u);
    ExpectColor(RenderSettings::fogColor(), Color::blue);
}

// The pass joins its camera's image passes while enabled and keeps the pass material's fog
// colour up to date; the camera renders its depth for it.
TEST(MaterialEffectsTest, FogShaderPutsItsPassOnTheCameraWhileEnabled) {
    FxWorld w(R"({"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera"},
        {"type": "FogShader", "fields": {"_mat": "fx/Fog", "_fogColor": [0.3, 0.4, 0.5]}}]})");
    auto* camera = w.Get<Camera>("/Eye");
    auto* fog = w.Get<FogShader>("/Eye");
    EXPECT_TRUE(camera->depthTexture);
    ASSERT_EQ(camera->imagePasses.size(), 1u);
    Material* pass = w.assets().Get<Material>("fx/Fog");
    EXPECT_EQ(camera->imagePasses[0].get(), pass);
    ExpectColor(pass->GetColor(FogShader::kFogColor), Color(0.3f, 0.4f, 0.5f, 1));
    fog->_fogColor = Color::red;
    w.Step();
    ExpectColor(pass->GetColor(FogShader::kFogColor), Color::red);
    fog->SetEnabled(false);
    EXPECT_TRUE(camera->imagePasses.empty());
    fog->SetEnabled(true);
    EXPECT_EQ(camera->imagePasses.size(), 1u);
}

}  // namespace
}  // namespace ff::game
