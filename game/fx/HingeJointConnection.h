#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace ff::game {

// Builds a hanging chain from its children before its first frame: each child's hinge joint
// is connected to the rigid body of the child after it, in child order.
class HingeJointConnection : public Behaviour {
    FF_CLASS(HingeJointConnection, Behaviour)
public:
    std::vector<Ref<GameObject>> Objects;

    void Start() override;
};

}  // namespace ff::game
