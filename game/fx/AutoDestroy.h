#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Destroys its own object 3 seconds of game time after the object's first frame: sparks,
// debris and other leftovers that clean themselves up.
class AutoDestroy : public Behaviour {
    FF_CLASS(AutoDestroy, Behaviour)
public:
    static constexpr float kLifetime = 3;

    void Start() override;

private:
    Routine DestroyLater();
};

}  // namespace ff::game
