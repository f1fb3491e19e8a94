#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// The roaming animal's slope alignment alone, for bodies that need nothing else (a cart, a
// fallen log): each frame the body tilts to the ground under it (SlopeStep).
class adjustSlope : public Behaviour {
    FF_CLASS(adjustSlope, Behaviour)
public:
    Vector3 originOffset;
    float maxRayDist = 100;
    float slopeRotChangeSpeed = 10;

    void Update() override;
};

}  // namespace ff::game
