#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace ff::game {

// A shock on a trigger: the player walking in shows `Punk` for 3 seconds of game time; it
// cannot come again until 13 seconds after it first showed.
class Kinetro_ScaleOnStart : public Behaviour {
    FF_CLASS(Kinetro_ScaleOnStart, Behaviour)
public:
    static constexpr float kShown = 3;
    static constexpr float kRest = 10;

    bool IsPlaying = false;
    Ref<GameObject> Punk;

    void OnTriggerEnter(Collider& other) override;
    Routine OnStart();
};

}  // namespace ff::game
