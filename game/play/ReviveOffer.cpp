#include "game/play/ReviveOffer.h"

#include "game/play/gameManager.h"

namespace ff::game {

FF_REGISTER(ReviveOffer) {
    t.FF_FIELD(SafePoint);
}

void ReviveOffer::OnTriggerEnter(Collider& other) {
    GameObject& player = other.gameObject();
    if (!player.CompareTag("Player")) return;
    gameManager& manager = *gameManager::instance;
    if (manager.gameStatus != GameStatus::GamePlaying) return;
    if (offered_) {
        manager.OnLevelFail();
        return;
    }
    offered_ = true;
    // This offer counts down anew: a revive watched for at another hazard must not stop it.
    manager.Revived = false;
    manager.OnRevivePopup();
    // After the offer: a hazard without its safe point costs the move only.
    player.transform().SetPosition(SafePoint->position());
}

}  // namespace ff::game
