#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/play/DeathCounter.h"

namespace ff::game {

// A target the player hits by walking into it: one hit on entry and one every
// `HitInterval` seconds while the player stays, on the CheckHealth of its object. Its death
// is told to `Counter` when there is one.
class TouchHit : public Behaviour {
    FF_CLASS(TouchHit, Behaviour)
public:
    float HitInterval = 0.4f;
    Ref<DeathCounter> Counter;  // may be left empty

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;

private:
    void Hit();

    double nextHit_ = 0;  // fixed time of the next hit while the player stays
    bool reported_ = false;
};

}  // namespace ff::game
