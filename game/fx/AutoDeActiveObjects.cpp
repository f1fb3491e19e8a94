/*
 * OnEnable launches the coroutine, so the wait runs again on each enable; SetEachActive then gets
 * the list with false.
 */
#include "game/fx/AutoDeActiveObjects.h"

#include "game/fx/TimedSwitch.h"

namespace ff::game {

FF_REGISTER(AutoDeActiveObjects) {
    t.FF_FIELD(ObjectsToActive).FF_FIELD(Delay);
}

void AutoDeActiveObjects::OnEnable() {
    StartCoroutine(waiting());
}

Routine AutoDeActiveObjects::waiting() {
    co_await WaitGameTime(Delay);
    SetEachActive(ObjectsToActive, false, *this, "ObjectsToActive");
}

}  // namespace ff::game
