#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Completes the level `Delay` seconds of game time after each activation of its object:
// the last task of a level that ends by itself.
class AutoLevelComplete : public Behaviour {
    FF_CLASS(AutoLevelComplete, Behaviour)
public:
    float Delay = 0;

    void OnEnable() override;

private:
    Routine CompleteAfterDelay();
};

}  // namespace ff::game
