/*
 * Shows an object for a while when the player enters, then rests before it can show again.
 */
#include "game/fx/Kinetro_ScaleOnStart.h"

namespace ff::game {

FF_REGISTER(Kinetro_ScaleOnStart) {
    t.FF_FIELD(IsPlaying).FF_FIELD(Punk).FF_OP(OnStart);
}

void Kinetro_ScaleOnStart::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player")) StartCoroutine(OnStart());
}

Routine Kinetro_ScaleOnStart::OnStart() {
    if (IsPlaying) co_return;
    Punk->SetActive(true);
    // Set before the first wait, so entries during it return at once.
    IsPlaying = true;
    co_await Wait(kShown);
    Punk->SetActive(false);
    co_await Wait(kRest);
    IsPlaying = false;
}

}  // namespace ff::game
