#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Procedural motion for props and pickups, each physics step while `isAnimated`: a spin about
// `rotationAngle` at `rotationSpeed`, a bob that moves `floatSpeed` a step and turns round
// every `floatRate` seconds (up, back, down, back: it swings evenly about where it started),
// and a pulse of the scale easing towards `endScale` and back to `startScale` every
// `scaleRate` seconds.
class AnimationScript : public Behaviour {
    FF_CLASS(AnimationScript, Behaviour)
public:
    bool isAnimated = false;
    bool isRotating = false;
    bool isFloating = false;
    bool isScaling = false;
    Vector3 rotationAngle;
    float rotationSpeed = 0;
    float floatSpeed = 0;
    float floatRate = 0;
    Vector3 startScale;
    Vector3 endScale;
    float scaleSpeed = 0;
    float scaleRate = 0;

    void FixedUpdate() override;

private:
    bool goingUp = true;
    float floatTimer = 0;
    bool scalingUp = true;
    float scaleTimer = 0;
};

}  // namespace ff::game
