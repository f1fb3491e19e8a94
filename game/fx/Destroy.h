#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Destroys its own object 2 seconds of game time after the object's first frame, through a
// timed call of its operation Dest (which a scene may also bind to call at once). The class
// name hides the engine's Destroy function inside it, so calls to that are qualified.
class Destroy : public Behaviour {
    FF_CLASS(Destroy, Behaviour)
public:
    static constexpr float kLifetime = 2;

    void Start() override;
    void Dest();
};

}  // namespace ff::game
