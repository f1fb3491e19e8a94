#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Turns towards a target the scene gives it, each frame at ten times the frame time; idle
// without one.
class SmoothLookAt : public Behaviour {
    FF_CLASS(SmoothLookAt, Behaviour)
public:
    float Distance = 1000;
    Ref<GameObject> target;

    void Update() override;

private:
    float timeAIattack = 0;
};

}  // namespace ff::game
