#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace ff::game {

// The first scene of the build: types a short loading message letter by letter, a tick after
// each, and after `SceneTime` seconds moves on to the next scene of the build order whether or
// not the message is finished.
class Splash : public Behaviour {
    FF_CLASS(Splash, Behaviour)
private:
    std::string objective_text;

public:
    float letterPause = 0.1f;
    Ref<AudioSource> sound;  // taken from this object at start
    Ref<Text> textComp;

private:
    std::string message;

public:
    float SceneTime = 0;

    void Start() override;

private:
    Routine SceneToLoad();
    Routine TypeText();
};

}  // namespace ff::game
