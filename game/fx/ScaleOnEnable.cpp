/*
 * Sets the scale to zero first, so the tween to full size grows from nothing.
 */
#include "game/fx/ScaleOnEnable.h"

#include "addons/tween/Tweens.h"

namespace ff::game {

FF_REGISTER(ScaleOnEnable) {}

void ScaleOnEnable::Start() {
    transform().SetLocalScale(Vector3::zero);
    Tweens::Scale(transform(), Vector3::one, 1).SetEase(Ease::InElastic);
}

}  // namespace ff::game
