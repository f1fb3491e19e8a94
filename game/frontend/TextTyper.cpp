/*
 * Types objective_text into the object's own Text from a coroutine begun in Start.
 */
#include "game/frontend/TextTyper.h"

#include "game/play/StoryTyper.h"

namespace ff::game {

FF_REGISTER(TextTyper) {
    t.FF_FIELD(letterPause).FF_FIELD(sound).FF_FIELD(objective_text);
}

void TextTyper::Start() {
    sound = GetComponent<AudioSource>();
    StartCoroutine(TypeText());
}

Routine TextTyper::TypeText() {
    textComp = GetComponent<Text>();
    message = objective_text;
    textComp->text.clear();
    for (std::size_t i = 0; i < message.size();) {
        // Advances by the character's length in bytes, so one longer than a byte appears whole in
        // a single step.
        const std::size_t n = StoryTyper::CharacterLength(message, i);
        textComp->text.append(message, i, n);
        i += n;
        co_await Wait(letterPause);
    }
}

}  // namespace ff::game
