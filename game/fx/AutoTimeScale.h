#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Sets the game's time scale to `TimeScale` before its object's first frame, at once (it
// does not wait, so it works in a paused game too): slow motion for a scene, or a scene that
// starts paused.
class AutoTimeScale : public Behaviour {
    FF_CLASS(AutoTimeScale, Behaviour)
public:
    float TimeScale = 0;

    void Start() override;
};

}  // namespace ff::game
