/*
 * Turns its object a step towards the target each frame.
 */
#include "game/creatures/SmoothLookAt.h"

#include "game/creatures/LookStep.h"

namespace ff::game {

FF_REGISTER(SmoothLookAt) {
    t.FF_FIELD(Distance).FF_FIELD(target);
}

void SmoothLookAt::Update() {
    if (!target) return;
    // A frame of 0.02 s gives 0.2; from 0.1 s on the turn completes at once.
    SmoothLookStep(transform(), target->transform().position(), Time::deltaTime() * 10);
}

}  // namespace ff::game
