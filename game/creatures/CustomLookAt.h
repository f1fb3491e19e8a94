#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Turns towards its target at `speed` times the frame time, with the look held within the
// pitch limits [xMin, xMax] and the yaw limits [yMin, yMax] (degrees). With every limit at 0
// the aim can only roll. The target is required.
class CustomLookAt : public Behaviour {
    FF_CLASS(CustomLookAt, Behaviour)
public:
    Ref<GameObject> target;
    float speed = 5;
    float xMin = 0;
    float xMax = 0;
    float yMin = 0;
    float yMax = 0;

    void Update() override;

    // `q` with its pitch and yaw clamped to the limits, as (x, y, z, 1) over its own w: not
    // normalised (the turn that follows normalises).
    [[nodiscard]] Quaternion ClampRotation(Quaternion q) const;
};

}  // namespace ff::game
