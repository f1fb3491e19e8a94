#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Keeps an object moving and turning at a steady rate: a model on a turntable, a floating
// pickup. TouchControl switches it off while the model is being spun by hand.
class AutoMoveAndRotate : public Behaviour {
    FF_CLASS(AutoMoveAndRotate, Behaviour)
public:
    Vector3 moveUnitsPerSecond;      // in world axes
    Vector3 rotateDegreesPerSecond;  // Euler degrees about the object's own axes

    void Update() override;
};

}  // namespace ff::game
