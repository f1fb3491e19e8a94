#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/play/CheckPointTrail.h"

namespace ff::game {

// One checkpoint of a trail: the player reaching it counts once, and its marker shows it.
class CheckPoint : public Behaviour {
    FF_CLASS(CheckPoint, Behaviour)
public:
    Ref<CheckPointTrail> Trail;
    Ref<GameObject> ReachedMarker;  // shown once reached; may be left empty

    void OnTriggerEnter(Collider& other) override;

private:
    bool reached_ = false;
};

}  // namespace ff::game
