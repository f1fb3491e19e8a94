#include "game/audio/SoundsManager.h"

namespace ff::game {

FF_REGISTER(SoundsManager) {
    t.Field("Settings", &SoundsManager::Settings)
        .Field("SoundsSlider", &SoundsManager::SoundsSlider)
        .Field("MusicSlider", &SoundsManager::MusicSlider)
        .Field("Audio_Mixer", &SoundsManager::Audio_Mixer)
        .Field("MainMenuMusic", &SoundsManager::MainMenuMusic)
        .Field("GamePlayMusic", &SoundsManager::GamePlayMusic)
        .Field("MusicSource", &SoundsManager::MusicSource)
        .Field("ButtonSound", &SoundsManager::ButtonSound)
        .Field("PlayButtonSound", &SoundsManager::PlayButtonSound)
        .Field("N_P_ButtonSound", &SoundsManager::N_P_ButtonSound)
        .Field("LevelComplete_DS", &SoundsManager::LevelComplete_DS)
        .Field("LevelFail_DS", &SoundsManager::LevelFail_DS)
        .Field("PickupSound", &SoundsManager::PickupSound)
        .Field("WolfHowl", &SoundsManager::WolfHowl)
        .Field("WolfScratch", &SoundsManager::WolfScratch)
        .Field("WolfBark", &SoundsManager::WolfBark)
        .Field("WolfDeath", &SoundsManager::WolfDeath)
        .Field("MusicToggle", &SoundsManager::MusicToggle)
        .Field("SoundToggle", &SoundsManager::SoundToggle)
        .Field("VibrationToggle", &SoundsManager::VibrationToggle)
        .Operation("PlayVibration", &SoundsManager::PlayVibration)
        .Operation("MusicBehaviour", &SoundsManager::MusicBehaviour)
        .Operation("SoundBehaviour", &SoundsManager::SoundBehaviour)
        .Operation("VibrationBehaviour", &SoundsManager::VibrationBehaviour)
        .Operation("MusicController", &SoundsManager::MusicController)
        .Operation("SoundController", &SoundsManager::SoundController)
        .Operation("VibrationController", &SoundsManager::VibrationController)
        .Operation("SetSoundsLevel", &SoundsManager::SetSoundsLevel)
        .Operation("SetMusicLevel", &SoundsManager::SetMusicLevel)
        .Operation("SettingsPanel", &SoundsManager::SettingsPanel)
        .Operation("SettingsPanelOk", &SoundsManager::SettingsPanelOk);
}

void SoundsManager::Play_Sound(SoundsLocation /*Soundss*/) {}
void SoundsManager::PlayVibration() {}
void SoundsManager::OnMusicSource(bool /*IsPlay*/) {}
void SoundsManager::MusicBehaviour() {}
void SoundsManager::SoundBehaviour() {}
void SoundsManager::VibrationBehaviour() {}
void SoundsManager::MusicController() {}
void SoundsManager::SoundController() {}
void SoundsManager::VibrationController() {}
void SoundsManager::SetSoundsLevel(float /*SoundsLevel*/) {}
void SoundsManager::SetMusicLevel(float /*MusicLevel*/) {}
void SoundsManager::SettingsPanel() {}
void SoundsManager::SettingsPanelOk() {}

}  // namespace ff::game
