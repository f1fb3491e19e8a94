/*
 * Acts on the first contact by a collider tagged "Player": reached_ is set before the trail is
 * told, so later contacts return early.
 */
#include "game/play/CheckPoint.h"

namespace ff::game {

FF_REGISTER(CheckPoint) {
    t.FF_FIELD(Trail).FF_FIELD(ReachedMarker);
}

void CheckPoint::OnTriggerEnter(Collider& other) {
    if (reached_ || !other.gameObject().CompareTag("Player")) return;
    reached_ = true;
    if (ReachedMarker) ReachedMarker->SetActive(true);
    Trail->Reach();
}

}  // namespace ff::game
