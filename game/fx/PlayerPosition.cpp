/*
 * Copies a placement point's position and rotation to the player at start; with a point, Player
 * must be set.
 */
#include "game/fx/PlayerPosition.h"

namespace ff::game {

FF_REGISTER(PlayerPosition) {
    t.FF_FIELD(PlayerPositionRef).FF_FIELD(Player);
}

void PlayerPosition::Start() {
    if (!PlayerPositionRef) return;
    const Transform& point = PlayerPositionRef->transform();
    Player->transform().SetPositionAndRotation(point.position(), point.rotation());
}

}  // namespace ff::game
