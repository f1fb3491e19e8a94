#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/LoadingScreen.h"
#include "game/play/GameStatus.h"
#include "game/play/LevelFlow.h"
#include "game/play/LevelOffer.h"
#include "game/play/LevelProgress.h"
#include "game/play/LevelTimer.h"
#include "game/play/LevelsData.h"

namespace ff::game {

// Runs one story level of the gun level scene: reads the level and the player from the saved
// progress, types the story, runs the countdown, and ends the run in a fail, a revive offer or
// a completion that saves progress and coins. Next and retry reload the scene, so every level
// gets a new manager. The countdown (LevelTimer), the saved progress (LevelProgress) and the
// typing (StoryTyper) are units of their own; this class keeps the run's flow.
class gameManager : public Behaviour {
    FF_CLASS(gameManager, Behaviour)
public:
    static constexpr const LevelRules& kRules = kGunLevelRules;

    GameStatus gameStatus = GameStatus::Start;
    Ref<Text> gamePlayTime;  // its object carries the Animator with the low-time state
    Ref<Text> LevelCountTxt;
    Ref<Text> CurrentCoins;
    Ref<Text> TotalCoins;
    Ref<Text> CoinsCountTxt;
    Ref<Text> TotalCoinsCountTxt;
    Ref<Text> CheckpointText;
    Ref<Sprite> TimeOverSprite;
    Ref<Sprite> LoadingAd;
    Ref<Toggle> MusicToggle;
    Ref<Toggle> SoundToggle;
    Ref<Image> GameOverTitile;
    Ref<Image> LoadingTitile;
    Ref<Image> HealthFillImg;
    std::vector<Ref<Canvas>> ControlHuds;
    float gameTime = 0;

private:
    LevelTimer timer_;
    int CoinsPicked_ = 0;
    int TotalCoinsPicked_ = 0;

public:
    int LevelNumber = 0;  // 0-based
    int CurrentCoinsCount = 0;
    int TotalCoinsCount = 0;
    float speedMultiplier = 0;

private:
    bool isGameOver_ = false;
    bool isLevelCompButRetry_ = false;

public:
    bool HasCheckPoint = false;
    bool Revived = false;
    bool IsGameStart = false;

private:
    bool IsLastLevel_ = false;

public:
    bool FirstTimeOnLoad = false;
    float letterPause = 0.1f;
    Ref<AudioSource> sound;

private:
    std::string objective_text_;

public:
    Ref<Text> textComp;
    std::vector<std::string> StoryTxt;
    Ref<GameObject> hud;
    std::vector<Ref<GameObject>> Player;
    Ref<GameObject> Story;
    Ref<GameObject> timeAlarm;
    Ref<GameObject> LevelParent;
    Ref<GameObject> LevelPositionsParent;
    Ref<GameObject> CheckPointFx;
    Ref<GameObject> TimeUi;
    std::vector<Ref<Material>> sky;
    // [0] pause, [1] level complete, [2] last level complete, [3] level failed, [4] revive
    std::vector<Ref<GameObject>> Dialogs;
    std::vector<Ref<AudioSource>> RaceStartSFX;
    std::vector<Ref<GameObject>> EnvContainer;
    std::vector<Ref<GameObject>> ModeContainer;
    std::vector<Ref<GameObject>> ModePositionContainer;
    static inline Singleton<gameManager, kPublishWhenEmpty> instance{"gameManager::instance"};
    Ref<GameObject> Loading;
    std::vector<LevelsData> AllLevelsData;

private:
    bool IsCompleted_ = false;

public:
    Ref<GameObject> CheckInternet;
    Ref<GameObject> PermissionForAd;
    Ref<GameObject> youAreRewarded;
    Ref<GameObject> WatchVideoBtn;
    // The time a rewarded continue after a timeout gives the level, so that the countdown does
    // not end it again at the next tick.
    float RewardedTime = 30;

private:
    bool IsRewardedBtn_ = false;
    bool loadStarted_ = false;  // a button started the loading screen

public:
    void Awake() override;
    void Start() override;
    void Update() override;

    void OK_Objective();
    void buttonClick();

    void OnLevelFail();
    void OnRevivePopup();
    void OnLevelComplete();
    void OnFailAndRewardComplete();
    void Next();
    void Retry();
    void Resume();
    void Menu();
    void Pause();
    void Setting();
    void OpenUrl(std::string UrlToBeLoaded);

    void WatchVideo();
    void WatchVideo_yes();
    void WatchVideo_No();
    void RewardSuccessfull();
    void RewardFailed();
    void Ok_CheckInternet();

    void OnCoinsCount(int Count);
    void OnCoinPickAtCheckPoint();
    void OnCheckPoint(int TotalCheckPoints, int ClearedCeckPoints);

    // Read-only views of the run's private state, for the screens and checks that watch it.
    [[nodiscard]] bool isGameOver() const { return isGameOver_; }
    [[nodiscard]] bool isCompleted() const { return IsCompleted_; }
    [[nodiscard]] bool isLastLevel() const { return IsLastLevel_; }
    [[nodiscard]] int coinsPicked() const { return CoinsPicked_; }

private:
    using Flow = LevelFlow<gameManager>;
    using Offer = LevelOffer<gameManager>;
    friend Flow;
    friend Offer;
    struct TimerScreen;

    void AdReward();
    // What the reward gives back so that play can go on: the launcher's out-of-bullets fail
    // cleared, the revive answered, and after a timeout a fresh time.
    void ContinueAfterReward();

    void onControlsHud(bool IsActive);
    void TimerTick();
    void OnTotalCoinsCount();
    void ShowText(const Ref<Text>& display, const std::string& text);
    [[nodiscard]] LevelProgress progress() const;
    Routine MissionCompleted();
    void LoadingScreen(std::string SceneName, float TimeToLoad);
    [[nodiscard]] const LevelsData& CurrentLevel();
};

}  // namespace ff::game
