#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// The car hint: shown for 10 s the first time, then never again.
class CarTutorial : public Behaviour {
    FF_CLASS(CarTutorial, Behaviour)
public:
    Ref<GameObject> Tutorial;

    void Start() override;
};

}  // namespace ff::game
