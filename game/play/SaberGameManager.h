#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/play/GameState.h"
#include "game/play/LevelFlow.h"
#include "game/play/LevelOffer.h"

namespace ff::game {

// Runs the saber level scene: switches on the equipped saber's player object and plays at
// once, until the battery runs empty (the light controller calls OnLevelFail) or the player
// leaves. There is no story, timer or completion; the fail, revive, pause and end buttons are
// the gun level's, shared through LevelFlow, and so is the rewarded-video offer (LevelOffer),
// whose reward gives the saber a full battery.
class SaberGameManager : public Behaviour {
    FF_CLASS(SaberGameManager, Behaviour)
public:
    static constexpr const LevelRules& kRules = kSaberLevelRules;

    GameState gameStatus = GameState::Start;
    Ref<Sprite> LoadingAd;
    Ref<Image> LoadingTitile;
    std::vector<Ref<Canvas>> ControlHuds;

private:
    bool isGameOver_ = false;
    bool isLevelCompButRetry_ = false;

public:
    bool IsGameStart = false;
    bool FirstTimeOnLoad = false;
    Ref<GameObject> hud;
    std::vector<Ref<GameObject>> Player;
    // [0] pause, [1] level failed, [3] and [4] the revive offer (see the scene's README)
    std::vector<Ref<GameObject>> Dialogs;
    // The first manager of the scene is published; a second one plays unpublished.
    static inline Singleton<SaberGameManager, kPublishWhenEmpty> instance{"SaberGameManager::instance"};
    Ref<GameObject> Loading;
    Ref<GameObject> CheckInternet;
    Ref<GameObject> PermissionForAd;
    Ref<GameObject> youAreRewarded;
    Ref<GameObject> WatchVideoBtn;

private:
    bool IsRewardedBtn_ = false;
    bool loadStarted_ = false;  // a button started the loading screen

public:
    void Awake() override;
    void Start() override;
    void Update() override;

    void OnLevelFail();
    void OnRevivePopup();
    void buttonClick();
    void Next();
    void Retry();
    void Resume();
    void Menu();
    void Pause();
    void OpenUrl(std::string UrlToBeLoaded);

    void WatchVideo();
    void WatchVideo_yes();
    void WatchVideo_No();
    void RewardSuccessfull();
    void RewardFailed();
    void Ok_CheckInternet();

    [[nodiscard]] bool isGameOver() const { return isGameOver_; }

private:
    using Flow = LevelFlow<SaberGameManager>;
    using Offer = LevelOffer<SaberGameManager>;
    friend Flow;
    friend Offer;

    void AdReward();
    // What the reward gives back so that play can go on: a full battery.
    void ContinueAfterReward();
    void LoadingScreen(std::string SceneName, float TimeToLoad);
};

}  // namespace ff::game
