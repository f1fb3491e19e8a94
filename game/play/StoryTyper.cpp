#include "game/play/StoryTyper.h"

namespace ff::game {

// The body never uses `owner`: as the first parameter it ties the routine to that behaviour.
Routine StoryTyper::Type(Behaviour& /*owner*/, Ref<Text> display, std::string text, Ref<AudioSource> tick,
                         float letterPause) {
    co_await Wait(0.2);
    display->text.clear();
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = CharacterLength(text, i);
        display->text.append(text, i, n);
        i += n;
        tick->Play();
        co_await Wait(letterPause);
    }
}

std::size_t StoryTyper::CharacterLength(std::string_view text, std::size_t at) {
    std::size_t n = 1;
    while (at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

}  // namespace ff::game
