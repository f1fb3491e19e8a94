/*
 * Each enable starts a coroutine that waits Delay, then switches the targets through
 * SetEachActive.
 */
#include "game/fx/AutoActive.h"

#include "game/fx/TimedSwitch.h"

namespace ff::game {

FF_REGISTER(AutoActive) {
    t.FF_FIELD(activeStatus).FF_FIELD(TargetObj).FF_FIELD(Delay);
}

void AutoActive::OnEnable() {
    StartCoroutine(OnStatusUpdate());
}

Routine AutoActive::OnStatusUpdate() {
    co_await WaitGameTime(Delay);
    // activeStatus is read after the wait, so a change made meanwhile counts.
    SetEachActive(TargetObj, activeStatus == Status::Active, *this, "TargetObj");
}

}  // namespace ff::game
