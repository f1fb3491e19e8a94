/*
 * Exposes the scene's look as registered fields and copies it into the world's SceneRenderSettings
 * on waking. Later changes to the component do nothing until Apply runs again. Validate only adds
 * messages to the list and corrects no value.
 */
#include "engine/render/SceneEnvironment.h"

#include <string>

namespace ff {

FF_REGISTER(SceneEnvironment) {
    t.FF_FIELD(fog)
        .FF_FIELD(fogMode)
        .FF_FIELD(fogColor)
        .FF_FIELD(fogStartDistance)
        .FF_FIELD(fogEndDistance)
        .FF_FIELD(fogDensity)
        .FF_FIELD(ambientLight)
        .FF_FIELD(skybox)
        .FF_FIELD(shadows)
        .FF_FIELD(shadowDistance);
}

void SceneEnvironment::Awake() {
    world().GetSystem<SceneRenderSettings>().Apply(*this);
}

void SceneEnvironment::Validate(std::vector<std::string>& problems) const {
    if (fogStartDistance < 0) problems.push_back("fogStartDistance must not be negative");
    // Equal distances pass, since FogFactor turns them into a hard edge.
    if (fogEndDistance < fogStartDistance)
        problems.push_back("fogEndDistance (" + std::to_string(fogEndDistance) + ") must not lie before " +
                           "fogStartDistance (" + std::to_string(fogStartDistance) + ")");
    if (fogDensity < 0) problems.push_back("fogDensity must not be negative");
    // The negated test also reports NaN, which a plain "<= 0" would let through.
    if (!(shadowDistance > 0)) problems.push_back("shadowDistance must be more than 0");
}

}  // namespace ff
