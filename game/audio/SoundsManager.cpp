#include "game/audio/SoundsManager.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "game/core/PrefKeys.h"
#include "game/core/SceneCatalogue.h"

namespace ff::game {

FF_REGISTER(SoundsManager) {
    t.FF_FIELD(Settings)
        .FF_FIELD(SoundsSlider)
        .FF_FIELD(MusicSlider)
        .FF_FIELD(Audio_Mixer)
        .FF_FIELD(MainMenuMusic)
        .FF_FIELD(GamePlayMusic)
        .FF_FIELD(MusicSource)
        .FF_FIELD(ButtonSound)
        .FF_FIELD(PlayButtonSound)
        .FF_FIELD(N_P_ButtonSound)
        .FF_FIELD(LevelComplete_DS)
        .FF_FIELD(LevelFail_DS)
        .FF_FIELD(PickupSound)
        .FF_FIELD(WolfHowl)
        .FF_FIELD(WolfScratch)
        .FF_FIELD(WolfBark)
        .FF_FIELD(WolfDeath)
        .FF_FIELD(MusicToggle)
        .FF_FIELD(SoundToggle)
        .FF_FIELD(VibrationToggle)
        .FF_OP(PlayVibration)
        .FF_OP(OnMusicSource)
        .FF_OP(MusicBehaviour)
        .FF_OP(SoundBehaviour)
        .FF_OP(VibrationBehaviour)
        .FF_OP(MusicController)
        .FF_OP(SoundController)
        .FF_OP(VibrationController)
        .FF_OP(SetSoundsLevel)
        .FF_OP(SetMusicLevel)
        .FF_OP(SettingsPanel)
        .FF_OP(SettingsPanelOk)
        .FF_OP(Play_Sound);
}

void SoundsManager::Awake() {
    // A copy that came with a later scene: the first manager keeps its sources and settings.
    if (!instance.Claim(*this)) return;
    // Registered here so that the scene this manager arrives with counts as a load too; the
    // owner drops the listener when the manager goes.
    world().scenes().AddSceneLoadedListener([this](Scene& scene) { OnSceneLoaded(scene); }, this);
}

void SoundsManager::Start() {
    const std::string& scene = Scenes::activeSceneName();
    Debug::Log("Start Function   " + scene);
    if (scene == scenes::kMainMenu) {
        MusicSource = MainMenuMusic;
    } else if (scene == scenes::kGunPlay || scene == scenes::kSaberPlay) {
        MusicSource = GamePlayMusic;
    }
    IgnoreListener();
    // The main menu writes the same defaults under the same test; whichever starts first wins.
    if (Prefs::GetInt(keys::FirstTime) == 0) {
        Prefs::SetInt(keys::Music, 1);
        Prefs::SetInt(keys::Sound, 1);
        Prefs::SetInt(keys::Vibration, 1);
        Prefs::SetInt(keys::FirstTime, 1);
    }
    MusicBehaviour();
    SoundBehaviour();
    VibrationBehaviour();
}

void SoundsManager::OnSceneLoaded(Scene& scene) {
    Debug::Log("Start Function   " + scene.name());
    if (scene.name() == scenes::kMainMenu) {
        MusicSource = MainMenuMusic;
        GamePlayMusic->Stop();
        MusicBehaviour();
    } else if (scene.name() == scenes::kGunPlay || scene.name() == scenes::kSaberPlay) {
        MusicSource = GamePlayMusic;
        MainMenuMusic->Stop();
        MusicBehaviour();
    }
    IgnoreListener();
    SoundBehaviour();
    VibrationBehaviour();
}

void SoundsManager::IgnoreListener() {
    // The sound switch works through the listener's volume; the music has its own switch.
    MusicSource->ignoreListenerPause = true;
    MusicSource->ignoreListenerVolume = true;
}

void SoundsManager::Play_Sound(SoundsLocation Soundss) {
    switch (Soundss) {
        case SoundsLocation::MainMenu:
        case SoundsLocation::GamePlayMusic:
        case SoundsLocation::Resume:
            OnMusicSource(true);
            break;
        case SoundsLocation::Pause:
            OnMusicSource(false);
            break;
        case SoundsLocation::LevelComplete:
            LevelComplete_DS->Play();
            OnMusicSource(false);
            break;
        case SoundsLocation::LevelFail:
            LevelFail_DS->Play();
            OnMusicSource(false);
            break;
        case SoundsLocation::pickup:
            PickupSound->Play();
            break;
        case SoundsLocation::ButtonSound:
            ButtonSound->Play();
            break;
        case SoundsLocation::PlayBtnSoun:
            PlayButtonSound->Play();
            break;
        case SoundsLocation::N_P_BtnSoun:
            N_P_ButtonSound->Play();
            break;
        default:
            break;
    }
}

void SoundsManager::PlayVibration() {
    if (Prefs::GetInt(keys::Vibration) == 1) App::Vibrate();
}

void SoundsManager::OnMusicSource(bool IsPlay) {
    const bool musicOn = Prefs::GetInt(keys::Music) == 1;
    if (musicOn && IsPlay) {
        MusicSource->Play();
    } else if (!IsPlay) {
        MusicSource->Pause();
    }
    if (Prefs::GetInt(keys::Music) == 0) MusicSource->Pause();
}

// The re-apply operations set the toggles without firing them: the saved value is already
// what the toggle would write, and firing the vibration toggle would vibrate on every load.
void SoundsManager::MusicBehaviour() {
    const int music = Prefs::GetInt(keys::Music);
    if (music == 1) {
        MusicSource->Play();
        MusicToggle->SetIsOnWithoutNotify(true);
    } else if (music == 0) {
        MusicSource->Pause();
        MusicToggle->SetIsOnWithoutNotify(false);
    }
}

void SoundsManager::SoundBehaviour() {
    const int sound = Prefs::GetInt(keys::Sound);
    if (sound == 1) {
        AudioListener::SetVolume(1);
        SoundToggle->SetIsOnWithoutNotify(true);
    } else if (sound == 0) {
        AudioListener::SetVolume(0);
        SoundToggle->SetIsOnWithoutNotify(false);
    }
}

void SoundsManager::VibrationBehaviour() {
    const int vibration = Prefs::GetInt(keys::Vibration);
    if (vibration == 1) {
        VibrationToggle->SetIsOnWithoutNotify(true);
    } else if (vibration == 0) {
        VibrationToggle->SetIsOnWithoutNotify(false);
    }
}

void SoundsManager::MusicController() {
    if (MusicToggle->isOn()) {
        Prefs::SetInt(keys::Music, 1);
        MusicSource->Play();
    } else {
        Prefs::SetInt(keys::Music, 0);
        MusicSource->Pause();
    }
}

void SoundsManager::SoundController() {
    if (SoundToggle->isOn()) {
        AudioListener::SetVolume(1);
        Prefs::SetInt(keys::Sound, 1);
    } else {
        AudioListener::SetVolume(0);
        Prefs::SetInt(keys::Sound, 0);
    }
}

void SoundsManager::VibrationController() {
    if (VibrationToggle->isOn()) {
        App::Vibrate();  // feedback that it is on
        Prefs::SetInt(keys::Vibration, 1);
    } else {
        Prefs::SetInt(keys::Vibration, 0);
    }
}

// The mixer takes the slider's value as it comes (the sliders run in decibels); the saved
// values are only a record, nothing reads them back.
void SoundsManager::SetSoundsLevel(float SoundsLevel) {
    Audio_Mixer->SetFloat("BG_Sound", SoundsLevel);
    Prefs::SetFloat(keys::G_Sound, SoundsSlider->value());
}

void SoundsManager::SetMusicLevel(float MusicLevel) {
    Audio_Mixer->SetFloat("Music", MusicLevel);
    Prefs::SetFloat(keys::G_Music, MusicSlider->value());
}

void SoundsManager::SettingsPanel() {
    Settings->SetActive(true);
}

void SoundsManager::SettingsPanelOk() {
    Settings->SetActive(false);
}

}  // namespace ff::game
