/*
 * Each physics step either searches for a target or turns towards the one held, not both, so
 * turning starts the step after a pick.
 */
#include "game/creatures/AILook.h"

#include <cmath>

#include "game/creatures/LookStep.h"

namespace ff::game {

FF_REGISTER(AILook) {
    t.FF_FIELD(TargetTag).FF_FIELD(target);
}

void AILook::FixedUpdate() {
    if (!target) {
        if (PickNearestTagged(TargetTag, transform().position(), kAnyDistance, target)) timeAIattack = Time::time();
        return;
    }
    SmoothLookStep(transform(), target->transform().position(), Time::deltaTime() * 3);
}

float AILook::ClampAngle(float angle, float min, float max) {
    // For 300 in [-40, 40], floor(480 / 360) makes base 360, so the clamp runs over [320, 400] and
    // gives 320.
    const float base = std::floor((angle - ((min + max) * 0.5f - 180)) / 360) * 360;
    return math::Clamp(angle, base + min, base + max);
}

}  // namespace ff::game
