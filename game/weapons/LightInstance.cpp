/*
 * Start hands this blade and its spark to the light controller, if there is one, then shrinks the
 * blade's height to 0 within 0.1 seconds.
 */
#include "game/weapons/LightInstance.h"

#include "addons/tween/Tweens.h"
#include "game/weapons/SaberLightController.h"

namespace ff::game {

FF_REGISTER(LightInstance) {
    t.FF_FIELD(spark);
}

void LightInstance::Start() {
    if (SaberLightController::instance) {
        SaberLightController::instance->LightObject = &gameObject();
        SaberLightController::instance->SparkObject = spark;
    }
    Tweens::ScaleY(transform(), 0, 0.1f);
}

}  // namespace ff::game
