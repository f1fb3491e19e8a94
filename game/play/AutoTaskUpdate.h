#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// A timed task: `Delay` seconds of game time after it first runs, the tasks advance, once.
class AutoTaskUpdate : public Behaviour {
    FF_CLASS(AutoTaskUpdate, Behaviour)
public:
    float Delay = 0;
    bool IsOnce = false;  // true from the scene: never advances

    void Start() override;

private:
    void TaskUpdater();
};

}  // namespace ff::game
