#pragma once

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SoundsLocation.h"

namespace ff::game {

// The one persistent audio and haptics manager: music, sound cues, the three switches and the
// two volume sliders of the settings panel. The switches live in the preference store and are
// re-applied after every scene load.
class SoundsManager : public Behaviour {
    FF_CLASS(SoundsManager, Behaviour)
public:
    static inline Singleton<SoundsManager, SurvivingLoads(kDestroyLaterInAwake)> instance{
        "SoundsManager::instance"};

    Ref<GameObject> Settings;
    Ref<Slider> SoundsSlider;
    Ref<Slider> MusicSlider;
    Ref<AudioMixer> Audio_Mixer;
    Ref<AudioSource> MainMenuMusic;
    Ref<AudioSource> GamePlayMusic;
    Ref<AudioSource> MusicSource;
    Ref<AudioSource> ButtonSound;
    Ref<AudioSource> PlayButtonSound;
    Ref<AudioSource> N_P_ButtonSound;
    Ref<AudioSource> LevelComplete_DS;
    Ref<AudioSource> LevelFail_DS;
    Ref<AudioSource> PickupSound;
    Ref<AudioSource> WolfHowl;
    Ref<AudioSource> WolfScratch;
    Ref<AudioSource> WolfBark;
    Ref<AudioSource> WolfDeath;
    Ref<Toggle> MusicToggle;
    Ref<Toggle> SoundToggle;
    Ref<Toggle> VibrationToggle;

    void Play_Sound(SoundsLocation Soundss);
    void PlayVibration();
    void OnMusicSource(bool IsPlay);
    void MusicBehaviour();
    void SoundBehaviour();
    void VibrationBehaviour();
    void MusicController();
    void SoundController();
    void VibrationController();
    void SetSoundsLevel(float SoundsLevel);
    void SetMusicLevel(float MusicLevel);
    void SettingsPanel();
    void SettingsPanelOk();

    void Awake() override;
    void Start() override;

private:
    void OnSceneLoaded(Scene& scene);
    // The music source in use ignores the listener's volume and pause.
    void IgnoreListener();
};

}  // namespace ff::game
