#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace ff::game {

// A coin in a level: it turns in place, and the player walking into it adds its value to
// the level's coins (a checkpoint coin counts as one checkpoint pickup of 10) and takes it.
class CoinPickup : public Behaviour {
    FF_CLASS(CoinPickup, Behaviour)
public:
    int Value = 5;
    bool AtCheckPoint = false;
    float SpinSpeed = 90;  // degrees a second about the vertical

    void Update() override;
    void OnTriggerEnter(Collider& other) override;

private:
    bool taken_ = false;
};

}  // namespace ff::game
