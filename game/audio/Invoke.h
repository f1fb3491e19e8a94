#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace ff::game {

// Plays the source on its own object 5 seconds of game time after its first frame, then
// every 15 seconds for as long as the object lives. The class name hides the base's
// Invoke methods inside it, so calls to those are qualified.
class Invoke : public Behaviour {
    FF_CLASS(Invoke, Behaviour)
public:
    void Start() override;
    void Sound();
};

}  // namespace ff::game
