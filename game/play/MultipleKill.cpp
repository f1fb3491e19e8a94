/*
 * Counts the object's children at start and takes one off per OnKill; at zero, gameManager
 * completes the level.
 */
#include "game/play/MultipleKill.h"

#include "game/play/gameManager.h"

namespace ff::game {

FF_REGISTER(MultipleKill) {
    t.FF_FIELD(KillCount).FF_OP(OnKill);
}

void MultipleKill::Start() {
    KillCount = transform().childCount();
    instance = this;
}

void MultipleKill::OnKill() {
    --KillCount;
    if (KillCount <= 0 && gameManager::instance) gameManager::instance->OnLevelComplete();
}

}  // namespace ff::game
