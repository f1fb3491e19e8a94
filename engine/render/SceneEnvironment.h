#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/SceneRenderSettings.h"

namespace ff {

// A scene's fog, ambient light, sky and sun shadows, handed to the world's SceneRenderSettings
// when the object wakes. One per scene, usually on a root object.
class SceneEnvironment : public Behaviour {
    FF_CLASS(SceneEnvironment, Behaviour)
public:
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    float fogDensity = 0.01f;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1};
    Ref<Material> skybox;
    // The sun's shadows (from the brightest directional light with shadows on) over a square
    // this many metres across ahead of the camera; off, nothing casts a shadow.
    bool shadows = true;
    float shadowDistance = 30;

    void Awake() override;
    void Validate(std::vector<std::string>& problems) const override;
};

}  // namespace ff
