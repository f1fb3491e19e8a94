#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace ff::game {

// Types a message into the text on its own object, one character every `letterPause` seconds
// of game time, silently. The message is `objective_text`, which only the scene supplies.
class TextTyper : public Behaviour {
    FF_CLASS(TextTyper, Behaviour)
public:
    float letterPause = 0.1f;
    Ref<AudioSource> sound;  // taken from this object at start; never played

private:
    std::string message;
    Ref<Text> textComp;
    std::string objective_text;

public:
    void Start() override;

private:
    Routine TypeText();
};

}  // namespace ff::game
