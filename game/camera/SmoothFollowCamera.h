#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// The trailing camera: each frame it eases its yaw towards the target's and its height
// towards the target's plus `height`, stays `distance` behind and looks at the target.
class SmoothFollowCamera : public Behaviour {
    FF_CLASS(SmoothFollowCamera, Behaviour)
public:
    Ref<Transform> target;
    float distance = 15;
    float height = 5;
    float heightDamping = 3;
    float rotationDamping = 3;

    void Update() override;
};

}  // namespace ff::game
