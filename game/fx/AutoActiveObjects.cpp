/*
 * Start launches a single coroutine, which waits Delay and then passes the list to SetEachActive
 * with true.
 */
#include "game/fx/AutoActiveObjects.h"

#include "game/fx/TimedSwitch.h"

namespace ff::game {

FF_REGISTER(AutoActiveObjects) {
    t.FF_FIELD(ObjectsToActive).FF_FIELD(Delay);
}

void AutoActiveObjects::Start() {
    StartCoroutine(waiting());
}

Routine AutoActiveObjects::waiting() {
    co_await WaitGameTime(Delay);
    SetEachActive(ObjectsToActive, true, *this, "ObjectsToActive");
}

}  // namespace ff::game
