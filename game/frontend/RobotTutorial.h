#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// The robot hint: shown for 10 s the first time, then never again.
class RobotTutorial : public Behaviour {
    FF_CLASS(RobotTutorial, Behaviour)
public:
    Ref<GameObject> Tutorial;

    void Start() override;
};

}  // namespace ff::game
