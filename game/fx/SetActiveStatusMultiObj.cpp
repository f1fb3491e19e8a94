/*
 * Each activation starts a coroutine that waits through the shared WaitGameTime, then hands the
 * list to SetEachActive, which logs and skips empty entries.
 */
#include "game/fx/SetActiveStatusMultiObj.h"

#include "game/fx/TimedSwitch.h"

namespace ff::game {

FF_REGISTER(SetActiveStatusMultiObj) {
    t.FF_FIELD(activeStatus).FF_FIELD(Delay).FF_FIELD(Obj);
}

void SetActiveStatusMultiObj::OnEnable() {
    StartCoroutine(OnStatusUpdate());
}

Routine SetActiveStatusMultiObj::OnStatusUpdate() {
    co_await WaitGameTime(Delay);
    SetEachActive(Obj, activeStatus == ObjActiveStatus::Active, *this, "Obj");
}

}  // namespace ff::game
