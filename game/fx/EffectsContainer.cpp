/*
 * Publishes the scene's effect templates through a shared slot at start, and copies one into the
 * world on request.
 */
#include "game/fx/EffectsContainer.h"

namespace ff::game {

FF_REGISTER(EffectsContainer) {
    t.FF_FIELD(DropedEffect).FF_FIELD(ConfettiEffect);
}

void EffectsContainer::Start() {
    instance.Claim(*this);
}

GameObject* EffectsContainer::DroppedFx(const Vector3& pos, const Quaternion& rot) {
    return Instantiate(*DropedEffect, pos, rot);
}

}  // namespace ff::game
