/*
 * Spins every frame, and on the player's first contact makes one report to the gameManager and
 * deactivates its object. taken_ is set before the report, so a second contact cannot count the
 * coin again.
 */
#include "game/play/CoinPickup.h"

#include "game/play/gameManager.h"

namespace ff::game {

FF_REGISTER(CoinPickup) {
    t.FF_FIELD(Value).FF_FIELD(AtCheckPoint).FF_FIELD(SpinSpeed);
}

void CoinPickup::Update() {
    transform().Rotate(Vector3(0, SpinSpeed * Time::deltaTime(), 0));
}

void CoinPickup::OnTriggerEnter(Collider& other) {
    if (taken_ || !other.gameObject().CompareTag("Player")) return;
    taken_ = true;
    // Value plays no part in a checkpoint pickup.
    if (AtCheckPoint) {
        gameManager::instance->OnCoinPickAtCheckPoint();
    } else {
        gameManager::instance->OnCoinsCount(Value);
    }
    gameObject().SetActive(false);
}

}  // namespace ff::game
