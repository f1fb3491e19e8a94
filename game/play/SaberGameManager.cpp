/*
 * Runs the saber level by passing engine callbacks and button presses on to two shared helpers,
 * Flow for the run and Offer for the rewarded video. Each call hands over the manager itself, and
 * as friends the helpers also reach its private flags. Awake activates the equipped player and
 * claims the instance; Start then resets the global state and marks the level as being played at
 * once. The one step written out here for this level is ContinueAfterReward, which recharges the
 * saber.
 */
#include "game/play/SaberGameManager.h"

#include <utility>

#include "engine/audio/AudioListener.h"
#include "game/weapons/SaberLightController.h"

namespace ff::game {

FF_REGISTER(SaberGameManager) {
    t.FF_FIELD(gameStatus)
        .FF_FIELD(LoadingAd)
        .FF_FIELD(LoadingTitile)
        .FF_FIELD(ControlHuds)
        .FF_FIELD(IsGameStart)
        .FF_FIELD(FirstTimeOnLoad)
        .FF_FIELD(hud)
        .FF_FIELD(Player)
        .FF_FIELD(Dialogs)
        .FF_FIELD(Loading)
        .FF_FIELD(CheckInternet)
        .FF_FIELD(PermissionForAd)
        .FF_FIELD(youAreRewarded)
        .FF_FIELD(WatchVideoBtn)
        .FF_OP(OnLevelFail)
        .FF_OP(OnRevivePopup)
        .FF_OP(buttonClick)
        .FF_OP(Next)
        .FF_OP(Retry)
        .FF_OP(Resume)
        .FF_OP(Menu)
        .FF_OP(Pause)
        .FF_OP(OpenUrl)
        .FF_OP(WatchVideo)
        .FF_OP(WatchVideo_yes)
        .FF_OP(WatchVideo_No)
        .FF_OP(RewardSuccessfull)
        .FF_OP(RewardFailed)
        .FF_OP(Ok_CheckInternet);
}

void SaberGameManager::Awake() {
    Flow::Wake(*this);
    Flow::ActivateEquippedPlayer(*this);
    instance.Claim(*this);
}

void SaberGameManager::Start() {
    // Time scale and volume are global, so a level entered after a slowed or muted one has to set
    // both again.
    Time::SetTimeScale(1);
    Flow::HideDialogs(*this);
    IsGameStart = true;
    AudioListener::SetVolume(1);
    Flow::StartMusic(*this);
    // Set last, once the dialogs are hidden and the music is started.
    gameStatus = GameState::GamePlaying;
}

void SaberGameManager::Update() {
    Flow::ShowWatchVideoButton(*this);
}

// ---- outcomes ----------------------------------------------------------------------------

void SaberGameManager::OnLevelFail() {
    // The result is dropped because nothing follows the fail here; gameManager needs it to decide
    // whether to change the dialog's title.
    static_cast<void>(Flow::Fail(*this));
}

void SaberGameManager::OnRevivePopup() {
    Flow::Revive(*this);
}

// ---- dialog and HUD buttons --------------------------------------------------------------

void SaberGameManager::buttonClick() {
    Flow::Click(*this);
}

void SaberGameManager::Next() {
    Flow::Next(*this);
}

void SaberGameManager::Retry() {
    Flow::Retry(*this);
}

void SaberGameManager::Resume() {
    Flow::Resume(*this);
}

void SaberGameManager::Menu() {
    Flow::Menu(*this);
}

void SaberGameManager::Pause() {
    Flow::Pause(*this);
}

void SaberGameManager::OpenUrl(std::string UrlToBeLoaded) {
    App::OpenURL(UrlToBeLoaded);
}

void SaberGameManager::LoadingScreen(std::string SceneName, float TimeToLoad) {
    // SceneName was taken by value, so it can be moved on without another copy.
    Flow::LoadingScreen(*this, std::move(SceneName), TimeToLoad);
}

// ---- the rewarded-video offer ------------------------------------------------------------

void SaberGameManager::WatchVideo() {
    Offer::WatchVideo(*this);
}

void SaberGameManager::WatchVideo_yes() {
    Offer::WatchVideo_yes(*this);
}

void SaberGameManager::WatchVideo_No() {
    Offer::WatchVideo_No(*this);
}

void SaberGameManager::RewardSuccessfull() {
    Offer::RewardSuccessfull(*this);
}

void SaberGameManager::RewardFailed() {
    Offer::RewardFailed(*this);
}

void SaberGameManager::Ok_CheckInternet() {
    Offer::Ok_CheckInternet(*this);
}

void SaberGameManager::AdReward() {
    Offer::AdReward(*this);
}

// An exhausted battery would fail the level again on the next frame: the video the player
// watched to go on buys a full one.
void SaberGameManager::ContinueAfterReward() {
    // Without a light controller there is no battery to refill, and the continue goes on without
    // it.
    if (SaberLightController::instance) SaberLightController::instance->Recharge();
}

}  // namespace ff::game
