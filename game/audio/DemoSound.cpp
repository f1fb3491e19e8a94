/*
 * Start launches a coroutine that waits 2 seconds and then plays abc, which must be assigned.
 */
#include "game/audio/DemoSound.h"

namespace ff::game {

FF_REGISTER(DemoSound) {
    t.FF_FIELD(abc);
}

void DemoSound::Start() {
    StartCoroutine(PlayLater());
}

Routine DemoSound::PlayLater() {
    co_await Wait(2);
    abc->Play();
}

}  // namespace ff::game
