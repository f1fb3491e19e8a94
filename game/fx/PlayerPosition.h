#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Puts the player on a placement point before its first frame: its position and rotation.
// Without a point the player stays where the scene has it.
class PlayerPosition : public Behaviour {
    FF_CLASS(PlayerPosition, Behaviour)
public:
    Ref<GameObject> PlayerPositionRef;
    Ref<GameObject> Player;

    void Start() override;
};

}  // namespace ff::game
