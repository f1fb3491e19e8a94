#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace ff::game {

// Switches a list of objects off `Delay` seconds of game time after each activation of its
// own object (the list keeps the name it shares with AutoActiveObjects).
class AutoDeActiveObjects : public Behaviour {
    FF_CLASS(AutoDeActiveObjects, Behaviour)
public:
    std::vector<Ref<GameObject>> ObjectsToActive;
    float Delay = 0;

    void OnEnable() override;

private:
    Routine waiting();
};

}  // namespace ff::game
