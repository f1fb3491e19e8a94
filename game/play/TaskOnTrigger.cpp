/*
 * Calls TaskUpdate on the shared TaskController at the first trigger entry; TaskDone blocks later
 * ones.
 */
#include "game/play/TaskOnTrigger.h"

#include "game/play/TaskController.h"

namespace ff::game {

FF_REGISTER(TaskOnTrigger) {
    t.FF_FIELD(TaskDone);
}

void TaskOnTrigger::OnTriggerEnter(Collider& /*other*/) {
    if (TaskDone) return;
    TaskController::instance->TaskUpdate(1);
    TaskDone = true;
}

}  // namespace ff::game
