#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace ff {

class SceneEnvironment;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
FF_ENUM(FogMode, {"Linear", 1}, {"Exponential", 2}, {"ExponentialSquared", 3})

// The look of the whole scene: fog, ambient light, sky. A scene sets it with a
// SceneEnvironment component; a scene without one gets the defaults when it loads.
class SceneRenderSettings : public WorldSystem {
public:
    static constexpr SystemOrder kOrder{kPhaseNone, 800, "render settings"};  // see World.h
    explicit SceneRenderSettings(World& world) : world_(world) {}

    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    float fogDensity = 0.01f;  // exponential modes
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    Ref<Material> skybox;

    // Takes the component's values; it then counts as the scene's settings.
    void Apply(SceneEnvironment& source);
    void ResetToDefaults();

    // How much of a surface's colour is left at a distance (1 = no fog), as the player's
    // shaders work it out.
    [[nodiscard]] float FogFactor(float distance) const;

    void SceneLoaded() override;

private:
    World& world_;
    Ref<SceneEnvironment> source_;
};

// Game code's view of the current world's render settings.
struct RenderSettings {
    static SceneRenderSettings& current() { return World::Current().GetSystem<SceneRenderSettings>(); }
    static bool fog() { return current().fog; }
    static void SetFog(bool on) { current().fog = on; }
    static FogMode fogMode() { return current().fogMode; }
    static void SetFogMode(FogMode mode) { current().fogMode = mode; }
    static Color fogColor() { return current().fogColor; }
    static void SetFogColor(const Color& c) { current().fogColor = c; }
    static float fogStartDistance() { return current().fogStartDistance; }
    static void SetFogStartDistance(float d) { current().fogStartDistance = d; }
    static float fogEndDistance() { return current().fogEndDistance; }
    static void SetFogEndDistance(float d) { current().fogEndDistance = d; }
    static float fogDensity() { return current().fogDensity; }
    static void SetFogDensity(float d) { current().fogDensity = d; }
    static Color ambientLight() { return current().ambientLight; }
    static void SetAmbientLight(const Color& c) { current().ambientLight = c; }
    static Material* skybox() { return current().skybox.get(); }
    static void SetSkybox(Material* m) { current().skybox = m; }
};

}  // namespace ff
