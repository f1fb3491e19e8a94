#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace ff::game {

// On the player: a zone tagged "Win" completes the level, one tagged "LevelFail" fails it.
class CheckTriggers : public Behaviour {
    FF_CLASS(CheckTriggers, Behaviour)
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace ff::game
