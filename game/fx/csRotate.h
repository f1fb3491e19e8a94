#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Turns its object by the three speeds, in degrees a frame about its own axes: fans, wheels,
// signs. (A frame, not a second: the turn is as fast as the frames come.)
class csRotate : public Behaviour {
    FF_CLASS(csRotate, Behaviour)
public:
    float XRotateSpeed = 0;
    float YRotateSpeed = 0;
    float ZRotateSpeed = 0;

    void Update() override;
};

}  // namespace ff::game
