/*
 * Holds the settings in force for a world and works out fog from them. Apply copies a component's
 * values and remembers it in source_, and SceneLoaded looks at source_ to choose between keeping
 * those values and going back to the defaults.
 */
#include "engine/render/SceneRenderSettings.h"

#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/render/SceneEnvironment.h"

namespace ff {

void SceneRenderSettings::Apply(SceneEnvironment& s) {
    fog = s.fog;
    fogMode = s.fogMode;
    fogColor = s.fogColor;
    fogStartDistance = s.fogStartDistance;
    fogEndDistance = s.fogEndDistance;
    fogDensity = s.fogDensity;
    ambientLight = s.ambientLight;
    skybox = s.skybox;
    shadows = s.shadows;
    shadowDistance = s.shadowDistance;
    source_ = &s;
}

void SceneRenderSettings::ResetToDefaults() {
    // A temporary object supplies the header's initial values, so the defaults are written in one
    // place. A new setting has to be added both here and in Apply.
    const SceneRenderSettings defaults(world_);
    fog = defaults.fog;
    fogMode = defaults.fogMode;
    fogColor = defaults.fogColor;
    fogStartDistance = defaults.fogStartDistance;
    fogEndDistance = defaults.fogEndDistance;
    fogDensity = defaults.fogDensity;
    ambientLight = defaults.ambientLight;
    skybox = nullptr;
    shadows = defaults.shadows;
    shadowDistance = defaults.shadowDistance;
    source_ = nullptr;
}

void SceneRenderSettings::SceneLoaded() {
    // The old scene's environment went with it; one that came with the new scene (or lives
    // on in the persistent objects) has already applied itself while waking.
    if (!source_ || source_->destroying()) ResetToDefaults();
}

float SceneRenderSettings::FogFactor(float distance) const {
    if (!fog) return 1;
    switch (fogMode) {
        case FogMode::Linear: {
            const float span = fogEndDistance - fogStartDistance;
            // With no span to divide by, fog becomes a step: clear before the start distance, full
            // from there on.
            if (span <= 0) return distance < fogStartDistance ? 1.0f : 0.0f;
            // With distances 0 and 300, a surface at 75 keeps (300 - 75) / 300 = 0.75 of its
            // colour.
            return math::Clamp01((fogEndDistance - distance) / span);
        }
        case FogMode::Exponential:
            return math::Clamp01(std::exp(-fogDensity * distance));
        case FogMode::ExponentialSquared: {
            // Squaring keeps near things clearer: with density 0.01 at distance 50 this leaves
            // about 0.78, the plain exponential about 0.61.
            const float d = fogDensity * distance;
            return math::Clamp01(std::exp(-d * d));
        }
    }
    return 1;
}

}  // namespace ff
