/*
 * Plays the shared run of a level for both managers, as templates that read and write the
 * manager's own state, dialogs and flags. Pause and Resume switch the state and the time scale
 * together, while Fail changes the state at once and leaves the dialog to a coroutine. Next, Retry
 * and Menu all leave through LoadingScreen. Where the managers differ, M::kRules decides, at
 * compile time when the calls themselves differ.
 */
#include "game/play/LevelFlow.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/audio/AudioListener.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/audio/SoundsManager.h"
#include "game/core/SceneCatalogue.h"
#include "game/play/LevelProgress.h"
#include "game/play/SaberGameManager.h"
#include "game/play/gameManager.h"

namespace ff::game {

namespace {

constexpr float kButtonLoadSeconds = 5;

}  // namespace

template <class M>
void LevelFlow<M>::Wake(M& m) {
    // The state's type is taken from the field, so one body serves both managers' enums.
    m.gameStatus = decltype(m.gameStatus)::Start;
    LevelProgress(m.world().prefs()).StartFirstRun();
    // The time scale is not kept per level, so a 0 set by Pause or by the video offer has to be
    // undone here.
    Time::SetTimeScale(1);
    App::SetTargetFrameRate(60);
}

template <class M>
void LevelFlow<M>::ActivateEquippedPlayer(M& m) {
    try {
        At(m.Player, Prefs::GetInt(M::kRules.equippedKey), "Player")->SetActive(true);
    } catch (const std::exception& e) {
        m.world().ReportException(&m, "Awake", e.what());
    }
}

template <class M>
void LevelFlow<M>::HideDialogs(M& m) {
    for (const Ref<GameObject>& dialog : m.Dialogs) {
        if (dialog) dialog->SetActive(false);
    }
}

template <class M>
void LevelFlow<M>::StartMusic(M& /*m*/) {
    if (!SoundsManager::instance) return;
    if constexpr (M::kRules.music == LevelMusic::Cue) {
        SoundsManager::instance->Play_Sound(SoundsLocation::GamePlayMusic);
    } else {
        SoundsManager::instance->OnMusicSource(true);
    }
    SoundsManager::instance->SoundBehaviour();
    SoundsManager::instance->MusicBehaviour();
}

template <class M>
void LevelFlow<M>::ShowWatchVideoButton(M& m) {
    // The flag makes the calls of later frames return at once. LevelOffer::AdReward clears it when
    // it hides the button, so the next call shows the button again.
    if (m.IsRewardedBtn_) return;
    m.WatchVideoBtn->SetActive(true);
    m.IsRewardedBtn_ = true;
}

// ---- outcomes ----------------------------------------------------------------------------

template <class M>
bool LevelFlow<M>::Fail(M& m) {
    using State = decltype(m.gameStatus);
    // isGameOver_ is set only a second later, in MissionFailed, so until then it is the GameOver
    // state set below that refuses a second fail.
    if (m.gameStatus != State::GamePlaying || m.isGameOver_) return false;
    if (SoundsManager::instance) SoundsManager::instance->PlayVibration();
    m.gameStatus = State::GameOver;
    m.StartCoroutine(MissionFailed(m));
    return true;
}

template <class M>
Routine LevelFlow<M>::MissionFailed(M& m) {
    Time::SetTimeScale(1);
    if (SoundsManager::instance) SoundsManager::instance->Play_Sound(SoundsLocation::LevelFail);
    co_await Wait(1);
    // Muted only after the wait, which gives the fail sound a second to be heard.
    // LevelOffer::AdReward sets the volume back to 1 when the level is continued.
    AudioListener::SetVolume(0);
    m.isGameOver_ = true;
    m.hud->SetActive(false);
    // Entry 3 in the gun level, entry 1 in the saber level.
    At(m.Dialogs, M::kRules.failDialog, "Dialogs")->SetActive(true);
    co_await Wait(0.25);
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->ShowInterstitial();
}

template <class M>
void LevelFlow<M>::Revive(M& m) {
    m.StartCoroutine(MissionRevive(m));
}

template <class M>
Routine LevelFlow<M>::MissionRevive(M& m) {
    if (SoundsManager::instance) SoundsManager::instance->PlayVibration();
    Time::SetTimeScale(1);
    co_await Wait(1);
    m.hud->SetActive(false);
    // LevelOffer::AdReward closes this same entry through its own constant, so the two indexes
    // must change together.
    At(m.Dialogs, 4, "Dialogs")->SetActive(true);
    co_await Wait(0.25);
}

// ---- dialog and HUD buttons --------------------------------------------------------------

template <class M>
void LevelFlow<M>::Click(M& /*m*/) {
    if (!SoundsManager::instance) return;
    if constexpr (M::kRules.click == LevelClick::Cue) {
        SoundsManager::instance->Play_Sound(SoundsLocation::ButtonSound);
    } else {
        SoundsManager::instance->ButtonSound->Play();
    }
}

template <class M>
void LevelFlow<M>::Next(M& m) {
    m.buttonClick();
    // The active scene is loaded again, so what makes the next level different has to come from
    // saved state, not from the scene name.
    LoadingScreen(m, Scenes::activeSceneName(), kButtonLoadSeconds);
    Time::SetTimeScale(1);
}

template <class M>
void LevelFlow<M>::Retry(M& m) {
    m.buttonClick();
    Time::SetTimeScale(1);
    LoadingScreen(m, Scenes::activeSceneName(), kButtonLoadSeconds);
    Time::SetTimeScale(1);
}

template <class M>
void LevelFlow<M>::Resume(M& m) {
    using State = decltype(m.gameStatus);
    // The state before the pause is not remembered: a pause taken in Start also resumes as
    // GamePlaying.
    if (m.gameStatus != State::Pause) return;
    m.gameStatus = State::GamePlaying;
    m.buttonClick();
    Time::SetTimeScale(1);
    At(m.Dialogs, 0, "Dialogs")->SetActive(false);
    m.hud->SetActive(true);
    m.IsGameStart = true;
}

template <class M>
void LevelFlow<M>::Menu(M& m) {
    m.buttonClick();
    Time::SetTimeScale(1);
    LoadingScreen(m, std::string(scenes::kMainMenu), kButtonLoadSeconds);
}

template <class M>
void LevelFlow<M>::Pause(M& m) {
    using State = decltype(m.gameStatus);
    if (m.gameStatus != State::Start && m.gameStatus != State::GamePlaying) return;
    // Looked up first: a pause without its dialog would freeze the game with no way back.
    GameObject& dialog = *At(m.Dialogs, 0, "Dialogs");
    m.buttonClick();
    m.gameStatus = State::Pause;
    Time::SetTimeScale(0);
    m.IsGameStart = false;
    dialog.SetActive(true);
    m.hud->SetActive(false);
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->ShowInterstitial();
}

template <class M>
void LevelFlow<M>::LoadingScreen(M& m, SceneTarget scene, float timeToLoad) {
    m.loadStarted_ = true;
    m.StartCoroutine(
        LoadingWaitRoutine(m, m.Loading, m.LoadingTitile, m.LoadingAd, std::move(scene), timeToLoad, true));
}

// The member bodies live in this source file, so other files can link only against the managers
// instantiated here; another manager needs its own line.
template struct LevelFlow<gameManager>;
template struct LevelFlow<SaberGameManager>;

}  // namespace ff::game
