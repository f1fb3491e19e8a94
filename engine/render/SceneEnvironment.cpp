#include "engine/render/SceneEnvironment.h"

#include <string>

namespace ff {

FF_REGISTER(SceneEnvironment) {
    t.Field("fog", &SceneEnvironment::fog)
        .Field("fogMode", &SceneEnvironment::fogMode)
        .Field("fogColor", &SceneEnvironment::fogColor)
        .Field("fogStartDistance", &SceneEnvironment::fogStartDistance)
        .Field("fogEndDistance", &SceneEnvironment::fogEndDistance)
        .Field("fogDensity", &SceneEnvironment::fogDensity)
        .Field("ambientLight", &SceneEnvironment::ambientLight)
        .Field("skybox", &SceneEnvironment::skybox);
}

void SceneEnvironment::Awake() {
    world().GetSystem<SceneRenderSettings>().Apply(*this);
}

void SceneEnvironment::Validate(std::vector<std::string>& problems) const {
    if (fogStartDistance < 0) problems.push_back("fogStartDistance must not be negative");
    if (fogEndDistance < fogStartDistance)
        problems.push_back("fogEndDistance (" + std::to_string(fogEndDistance) + ") must not lie before " +
                           "fogStartDistance (" + std::to_string(fogStartDistance) + ")");
    if (fogDensity < 0) problems.push_back("fogDensity must not be negative");
}

}  // namespace ff
