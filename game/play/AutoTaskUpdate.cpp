/*
 * Start schedules one delayed call, which tests IsOnce only when it fires, advances the tasks by 1
 * and then sets the flag.
 */
#include "game/play/AutoTaskUpdate.h"

#include "game/play/TaskController.h"

namespace ff::game {

FF_REGISTER(AutoTaskUpdate) {
    t.FF_FIELD(Delay).FF_FIELD(IsOnce);
}

void AutoTaskUpdate::Start() {
    Invoke(&AutoTaskUpdate::TaskUpdater, Delay);
}

void AutoTaskUpdate::TaskUpdater() {
    if (IsOnce) return;
    TaskController::instance->TaskUpdate(1);
    IsOnce = true;
}

}  // namespace ff::game
