#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace ff::game {

// A tool lying in the level (the broom): the player walking into it picks it up, and it is
// carried at `HeldPosition` / `HeldRotation` on the player from then on.
class ToolPickup : public Behaviour {
    FF_CLASS(ToolPickup, Behaviour)
public:
    Vector3 HeldPosition = Vector3(0.6f, 0.2f, 0.8f);
    Vector3 HeldRotation = Vector3::zero;  // Euler degrees

    void OnTriggerEnter(Collider& other) override;

private:
    bool held_ = false;
};

}  // namespace ff::game
