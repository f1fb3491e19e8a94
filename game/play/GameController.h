#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace ff::game {

// On the player: objects named for what they do ("TaskUpdate", "LevelComplete",
// "LevelFail") act when they enter the player's trigger, and are hidden so they act once.
class GameController : public Behaviour {
    FF_CLASS(GameController, Behaviour)
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace ff::game
