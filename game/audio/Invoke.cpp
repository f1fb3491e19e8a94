/*
 * Start sets up a repeating timer, and each Sound call looks up the object's AudioSource afresh.
 */
#include "game/audio/Invoke.h"

namespace ff::game {

FF_REGISTER(Invoke) {
    t.FF_OP(Sound);
}

void Invoke::Start() {
    Behaviour::InvokeRepeating(&Invoke::Sound, 5, 15);
}

void Invoke::Sound() {
    Ref<AudioSource> source("Invoke: the AudioSource on its object");
    source = GetComponent<AudioSource>();
    source->Play();
}

}  // namespace ff::game
