#include "game/play/TaskController.h"

#include "game/core/ChildObjects.h"

namespace ff::game {

FF_REGISTER(TaskController) {
    t.FF_FIELD(Tasks).FF_FIELD(Fader).FF_FIELD(CurrentTaskNumber).FF_OP(TaskUpdateWithDelay);
}

void TaskController::Start() {
    if (!instance) instance = this;
    Tasks = ChildrenOf(gameObject());
    ++CurrentTaskNumber;
}

void TaskController::TaskUpdateWithDelay(float delay) {
    Debug::Log("task updated called");
    ++CurrentTaskNumber;
    world().log().Debug("TaskController: advance to task " + std::to_string(CurrentTaskNumber) + " in " +
                        std::to_string(delay) + " s");
}

}  // namespace ff::game
