#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace ff::game {

// One sound, 2 seconds of game time after the object's first frame.
class DemoSound : public Behaviour {
    FF_CLASS(DemoSound, Behaviour)
public:
    Ref<AudioSource> abc;

    void Start() override;

private:
    Routine PlayLater();
};

}  // namespace ff::game
