#include "game/frontend/Splash.h"

#include "game/play/StoryTyper.h"

namespace ff::game {

namespace {

constexpr const char* kLoadingMessage = " LOADING\nPLEASE WAIT\n...";

}  // namespace

FF_REGISTER(Splash) {
    t.FF_FIELD(letterPause).FF_FIELD(sound).FF_FIELD(textComp).FF_FIELD(SceneTime);
}

void Splash::Start() {
    Time::SetTimeScale(1);
    sound = GetComponent<AudioSource>();
    objective_text = kLoadingMessage;
    // Side by side: the scene change does not wait for the typing.
    StartCoroutine(SceneToLoad());
    StartCoroutine(TypeText());
}

Routine Splash::SceneToLoad() {
    co_await Wait(SceneTime);
    Scenes::LoadScene(Scenes::activeSceneBuildIndex() + 1);
}

Routine Splash::TypeText() {
    message = objective_text;
    // The story typing of the gun level is the same: 0.2 s, then a character and a tick at a time.
    return StoryTyper::Type(*this, textComp, message, sound, letterPause);
}

}  // namespace ff::game
