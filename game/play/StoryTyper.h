#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace ff::game {

// Types a story into a text one character at a time, with a tick after each, in scaled game
// time so that a pause holds it. A UTF-8 character is typed whole: the text never shows half
// of one.
class StoryTyper {
public:
    // Waits 0.2 s, clears `display` and types `text` into it: a character, the `tick`, then
    // `letterPause` s. Start it on `owner`: it ends with it.
    [[nodiscard]] static Routine Type(Behaviour& owner, Ref<Text> display, std::string text,
                                      Ref<AudioSource> tick, float letterPause);

    // The byte length of the UTF-8 character that starts at `text[at]` (`at` inside `text`):
    // at least 1, and never reaching past the end of `text`.
    [[nodiscard]] static std::size_t CharacterLength(std::string_view text, std::size_t at);
};

}  // namespace ff::game
