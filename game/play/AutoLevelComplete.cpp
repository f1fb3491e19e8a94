/*
 * Each activation starts a coroutine that waits for Delay, then reports completion to whichever
 * gameManager is the instance at that moment.
 */
#include "game/play/AutoLevelComplete.h"

#include "game/play/gameManager.h"

namespace ff::game {

FF_REGISTER(AutoLevelComplete) {
    t.FF_FIELD(Delay);
}

void AutoLevelComplete::OnEnable() {
    StartCoroutine(CompleteAfterDelay());
}

Routine AutoLevelComplete::CompleteAfterDelay() {
    co_await Wait(Delay);
    gameManager::instance->OnLevelComplete();
}

}  // namespace ff::game
