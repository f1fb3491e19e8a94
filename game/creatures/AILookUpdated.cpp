/*
 * Each frame either searches for a target or turns towards the one held. Update searches only
 * while the target is empty, so one that moves beyond Distance is kept.
 */
#include "game/creatures/AILookUpdated.h"

#include "game/creatures/LookStep.h"

namespace ff::game {

FF_REGISTER(AILookUpdated) {
    t.FF_FIELD(TargetTag).FF_FIELD(Distance).FF_FIELD(target).FF_OP(FindNewTarget);
}

void AILookUpdated::Update() {
    if (!target) {
        FindNewTarget();
        return;
    }
    SmoothLookStep(transform(), target->transform().position(), Time::deltaTime() * 20);
}

void AILookUpdated::FindNewTarget() {
    (void)PickNearestTagged(TargetTag, transform().position(), Distance, target);
}

}  // namespace ff::game
