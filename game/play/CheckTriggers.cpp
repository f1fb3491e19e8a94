/*
 * Compares the entering object's tag and passes a win or a fail on to the shared gameManager; an
 * object with neither tag is ignored.
 */
#include "game/play/CheckTriggers.h"

#include "game/play/gameManager.h"

namespace ff::game {

FF_REGISTER(CheckTriggers) {}

void CheckTriggers::OnTriggerEnter(Collider& other) {
    const GameObject& entering = other.gameObject();
    if (entering.CompareTag("Win") && gameManager::instance) {
        gameManager::instance->OnLevelComplete();
    } else if (entering.CompareTag("LevelFail")) {
        gameManager::instance->OnLevelFail();
    }
}

}  // namespace ff::game
