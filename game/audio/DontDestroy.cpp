#include "game/audio/DontDestroy.h"

#include "game/core/PrefKeys.h"
#include "game/core/SceneCatalogue.h"

namespace ff::game {

FF_REGISTER(DontDestroy) {
    t.FF_FIELD(MainMenuClip).FF_FIELD(GamePlayClip).FF_FIELD(PlayBtnSound).FF_FIELD(audioSource);
}

void DontDestroy::Start() {
    audioSource = GetComponent<AudioSource>();
    // Only the holder that stays listens; a copy is gone by the next load anyway.
    if (instance.Claim(*this))
        world().scenes().AddSceneLoadedListener([this](Scene& scene) { OnSceneLoaded(scene); }, this);
    if (Scenes::activeSceneName() == scenes::kMainMenu) audioSource->clip = MainMenuClip;
}

void DontDestroy::OnSceneLoaded(Scene& scene) {
    audioSource = GetComponent<AudioSource>();
    const int music = Prefs::GetInt(keys::Music);
    if (music == 1) {
        audioSource->volume = 1;
        audioSource->Play();
    } else if (music == 0) {
        audioSource->volume = 0;
    }
    // With the music off the tune still starts, at volume 0.
    if (scene.name() == scenes::kMainMenu) {
        audioSource->clip = MainMenuClip;
        audioSource->Play();
    } else if (scene.name() == scenes::kGamePlayMusicHolderName) {
        audioSource->clip = GamePlayClip;
        audioSource->Play();
    }
}

}  // namespace ff::game
