#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace ff::game {

// A second persistent music holder: the source on its own object takes the menu tune in the
// main menu and the play tune in a scene named "06_GamePlay", following the music switch after
// every load. No scene of the build has that name, so in the gun level the tune goes on.
class DontDestroy : public Behaviour {
    FF_CLASS(DontDestroy, Behaviour)
public:
    static inline Singleton<DontDestroy, SurvivingLoads(kDestroyLaterBeforeFirstFrame)> instance{
        "DontDestroy::instance"};

    Ref<AudioClip> MainMenuClip;
    Ref<AudioClip> GamePlayClip;
    Ref<AudioSource> PlayBtnSound;  // played by the main menu's play button
    Ref<AudioSource> audioSource;   // the one on this object, looked up at run time

    void Start() override;

private:
    void OnSceneLoaded(Scene& scene);
};

}  // namespace ff::game
