/*
 * Start launches a coroutine that waits kLifetime, then destroys the whole object, not just this
 * behaviour.
 */
#include "game/fx/AutoDestroy.h"

#include "game/fx/TimedSwitch.h"

namespace ff::game {

FF_REGISTER(AutoDestroy) {}

void AutoDestroy::Start() {
    StartCoroutine(DestroyLater());
}

Routine AutoDestroy::DestroyLater() {
    co_await WaitGameTime(kLifetime);
    ff::Destroy(&gameObject());
}

}  // namespace ff::game
