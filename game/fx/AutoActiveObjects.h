#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace ff::game {

// Switches a list of objects on `Delay` seconds of game time after its own object's first
// frame, once in its life: activating it again does not repeat it.
class AutoActiveObjects : public Behaviour {
    FF_CLASS(AutoActiveObjects, Behaviour)
public:
    std::vector<Ref<GameObject>> ObjectsToActive;
    float Delay = 0;

    void Start() override;

private:
    Routine waiting();
};

}  // namespace ff::game
