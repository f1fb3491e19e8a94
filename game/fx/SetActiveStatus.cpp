/*
 * Each activation starts a coroutine that waits for Delay and then applies the chosen state to its
 * own object.
 */
#include "game/fx/SetActiveStatus.h"

namespace ff::game {

FF_REGISTER(SetActiveStatus) {
    t.FF_FIELD(activeStatus).FF_FIELD(Delay);
}

void SetActiveStatus::OnEnable() {
    StartCoroutine(OnStatusUpdate());
}

Routine SetActiveStatus::OnStatusUpdate() {
    co_await Wait(Delay);
    gameObject().SetActive(activeStatus == ActiveStatus::Active);
}

}  // namespace ff::game
