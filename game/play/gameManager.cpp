#include "game/play/gameManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <sstream>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/audio/SoundsManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/SceneCatalogue.h"
#include "game/frontend/RateUs.h"
#include "game/play/TimerText.h"

namespace ff::game {

namespace {

// Index 9 is the last story level; the test has always been "greater than 8".
constexpr int kLastLevelIndexBefore = 8;
constexpr float kLowTime = 10;
constexpr float kButtonLoadSeconds = 5;

// The first few words of a story, for the log line that tells which level is played.
std::string FirstWords(const std::string& text, int count) {
    std::istringstream in(text);
    std::string word;
    std::string out;
    for (int i = 0; i < count && in >> word; ++i) {
        if (!out.empty()) out += ' ';
        out += word;
    }
    if (in >> word) out += " ...";
    return out;
}

// Length of the UTF-8 character starting at s[i], so typing never splits one.
std::size_t CharLength(const std::string& s, std::size_t i) {
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

// Coin sums stop at the ends of the saved int instead of wrapping a large balance negative.
int SaturatingAdd(int a, long long b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

FF_REGISTER(gameManager) {
    t.FF_FIELD(gameStatus)
        .FF_FIELD(gamePlayTime)
        .FF_FIELD(LevelCountTxt)
        .FF_FIELD(CurrentCoins)
        .FF_FIELD(TotalCoins)
        .FF_FIELD(CoinsCountTxt)
        .FF_FIELD(TotalCoinsCountTxt)
        .FF_FIELD(CheckpointText)
        .FF_FIELD(TimeOverSprite)
        .FF_FIELD(LoadingAd)
        .FF_FIELD(MusicToggle)
        .FF_FIELD(SoundToggle)
        .FF_FIELD(GameOverTitile)
        .FF_FIELD(LoadingTitile)
        .FF_FIELD(HealthFillImg)
        .FF_FIELD(ControlHuds)
        .FF_FIELD(gameTime)
        .FF_FIELD(LevelNumber)
        .FF_FIELD(CurrentCoinsCount)
        .FF_FIELD(TotalCoinsCount)
        .FF_FIELD(speedMultiplier)
        .FF_FIELD(HasCheckPoint)
        .FF_FIELD(Revived)
        .FF_FIELD(IsGameStart)
        .FF_FIELD(FirstTimeOnLoad)
        .FF_FIELD(letterPause)
        .FF_FIELD(sound)
        .FF_FIELD(textComp)
        .FF_FIELD(StoryTxt)
        .FF_FIELD(hud)
        .FF_FIELD(Player)
        .FF_FIELD(Story)
        .FF_FIELD(timeAlarm)
        .FF_FIELD(LevelParent)
        .FF_FIELD(LevelPositionsParent)
        .FF_FIELD(CheckPointFx)
        .FF_FIELD(TimeUi)
        .FF_FIELD(sky)
        .FF_FIELD(Dialogs)
        .FF_FIELD(RaceStartSFX)
        .FF_FIELD(EnvContainer)
        .FF_FIELD(ModeContainer)
        .FF_FIELD(ModePositionContainer)
        .FF_FIELD(Loading)
        .FF_FIELD(AllLevelsData)
        .FF_FIELD(CheckInternet)
        .FF_FIELD(PermissionForAd)
        .FF_FIELD(youAreRewarded)
        .FF_FIELD(WatchVideoBtn)
        .FF_OP(OK_Objective)
        .FF_OP(buttonClick)
        .FF_OP(OnLevelFail)
        .FF_OP(OnRevivePopup)
        .FF_OP(OnLevelComplete)
        .FF_OP(OnFailAndRewardComplete)
        .FF_OP(Next)
        .FF_OP(Retry)
        .FF_OP(Resume)
        .FF_OP(Menu)
        .FF_OP(Pause)
        .FF_OP(Setting)
        .FF_OP(OpenUrl)
        .FF_OP(OnCoinsCount)
        .FF_OP(OnCoinPickAtCheckPoint);
}

// ---- level start -------------------------------------------------------------------------

void gameManager::Awake() {
    gameStatus = GameStatus::Start;
    if (Prefs::GetInt(keys::FirstPlay) == 0) {
        Prefs::SetInt(keys::Level_Number, 1);
        Prefs::SetInt(keys::FirstPlay, 1);
    }
    Time::SetTimeScale(1);
    App::SetTargetFrameRate(60);
    // The authoring editor keeps the scene's level; every player reads the saved one.
    // The lowest int has no level below it; it stays out of range, and is logged as such.
    const int saved = Prefs::GetInt(keys::Level_Number);
    LevelNumber = saved > std::numeric_limits<int>::min() ? saved - 1 : saved;
    // A saved index without a player object costs that object only: the level still sets up
    // and publishes its manager for the level's behaviours.
    try {
        At(Player, Prefs::GetInt(keys::EquipedItem), "Player")->SetActive(true);
    } catch (const std::exception& e) {
        world().ReportException(this, "Awake", e.what());
    }
    Prefs::SetInt(keys::InfiniteBullets, 0);
    instance.Claim(*this);
}

void gameManager::Start() {
    Time::SetTimeScale(1);
    IsCompleted_ = false;

    const int levelSet = Prefs::GetInt(keys::SceneNumber);
    LevelParent = At(ModeContainer, levelSet, "ModeContainer");
    LevelParent->SetActive(true);
    LevelPositionsParent = At(ModePositionContainer, levelSet, "ModePositionContainer");
    LevelPositionsParent->SetActive(true);

    for (const Ref<GameObject>& dialog : Dialogs) {
        if (dialog) dialog->SetActive(false);
    }
    TimeUi->SetActive(false);

    // A root with fewer children than records: the records past its last child keep their
    // scene value, so the levels it does hold still play.
    const Transform& root = LevelParent->transform();
    for (std::size_t i = 0; i < AllLevelsData.size(); ++i) {
        if (static_cast<int>(i) >= root.childCount()) {
            world().log().Error("gameManager: the level root '" + LevelParent->path() + "' has " +
                                std::to_string(root.childCount()) + " children for " +
                                std::to_string(AllLevelsData.size()) + " levels");
            break;
        }
        AllLevelsData[i].Levels = &root.GetChild(static_cast<int>(i))->gameObject();
    }

    IsGameStart = true;
    Time::SetTimeScale(1);

    onControlsHud(false);
    // A level outside the records cannot start. One without a story text plays without it:
    // the story panel closes in this same call.
    static_cast<void>(CurrentLevel());
    if (LevelNumber < static_cast<int>(StoryTxt.size())) {
        objective_text_ = StoryTxt[static_cast<std::size_t>(LevelNumber)];
    } else {
        world().log().Error("gameManager: no StoryTxt entry for level index " + std::to_string(LevelNumber) +
                            " (" + std::to_string(StoryTxt.size()) + " entries)");
        objective_text_.clear();
    }
    Story->SetActive(true);
    hud->SetActive(false);
    StartCoroutine(TypeText());

    AudioListener::SetVolume(1);
    OK_Objective();
    Debug::Log("Level " + std::to_string(LevelNumber + 1) + " of " + std::to_string(AllLevelsData.size()) +
               " starts: " + FirstWords(objective_text_, 6));

    if (SoundsManager::instance) {
        SoundsManager::instance->Play_Sound(SoundsLocation::GamePlayMusic);
        SoundsManager::instance->SoundBehaviour();
        SoundsManager::instance->MusicBehaviour();
    }
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->ShowBanner();
}

Routine gameManager::TypeText() {
    co_await Wait(0.2);
    message_ = objective_text_;
    textComp->text.clear();
    for (std::size_t i = 0; i < message_.size();) {
        const std::size_t n = CharLength(message_, i);
        textComp->text.append(message_, i, n);
        i += n;
        sound->Play();
        co_await Wait(letterPause);
    }
}

void gameManager::OK_Objective() {
    IsGameStart = true;
    gameTime = CurrentLevel().LevelsTime;
    Story->SetActive(false);
    hud->SetActive(true);
    onControlsHud(true);
    CurrentLevel().Levels->SetActive(true);
    gameStatus = GameStatus::GamePlaying;
    buttonClick();
}

void gameManager::buttonClick() {
    if (SoundsManager::instance) SoundsManager::instance->Play_Sound(SoundsLocation::ButtonSound);
}

void gameManager::onControlsHud(bool IsActive) {
    for (const Ref<Canvas>& canvas : ControlHuds)
        canvas->SetEnabled(IsActive);
}

const LevelsData& gameManager::CurrentLevel() {
    return At(AllLevelsData, LevelNumber, "AllLevelsData");
}

// ---- each frame --------------------------------------------------------------------------

void gameManager::Update() {
    if (CurrentLevel().IfLevelConsistTime && IsGameStart && gameStatus == GameStatus::GamePlaying)
        TimerTick();
    if (!IsRewardedBtn_) {
        WatchVideoBtn->SetActive(true);
        IsRewardedBtn_ = true;
    }
}

void gameManager::TimerTick() {
    const float d = Time::deltaTime();
    if (!IsTimeStart_) {
        TimeUi->SetActive(true);
        IsTimeStart_ = true;
    }
    if (gameTime > 0) {
        gameTime -= d;
        // The last step usually overshoots zero: shown as is, it would read "-01:59".
        const float left = std::max(gameTime, 0.0f);
        minutes_ = std::floor(left / 60);
        seconds_ = std::floor(left - minutes_ * 60);
        miliseconds_ += d * 100;
        gamePlayTime->text = TimerText(minutes_, seconds_, miliseconds_);
        if (miliseconds_ > 90) miliseconds_ = 0;
    }
    if (gameTime <= 0 && !isGameOver_ && !IsCompleted_) {
        seconds_ = 0;
        minutes_ = 0;
        miliseconds_ = 0;
        IsTimeOver_ = true;
        OnLevelFail();
        timeAlarm->SetActive(false);
        isGameOver_ = true;
    }
    if (gameTime <= kLowTime && !IsTimeLess_ && !IsCompleted_) {
        timeAlarm->SetActive(true);
        if (Animator* animator = gamePlayTime->gameObject().GetComponent<Animator>(); animator != nullptr) {
            animator->Play("Timer Txt Anim");
        } else {
            world().log().Error("gameManager: no Animator on '" + gamePlayTime->gameObject().path() +
                                "' for the low-time state 'Timer Txt Anim': add one with that state");
        }
        IsTimeLess_ = true;
    } else if (gameTime > kLowTime) {
        timeAlarm->SetActive(false);
    }
    if (IsCompleted_) timeAlarm->SetActive(false);
}

// ---- outcomes ----------------------------------------------------------------------------

void gameManager::OnLevelFail() {
    if (gameStatus != GameStatus::GamePlaying || IsCompleted_ || isGameOver_) return;
    if (SoundsManager::instance) SoundsManager::instance->PlayVibration();
    gameStatus = GameStatus::GameOver;
    StartCoroutine(MissionFailed());
}

Routine gameManager::MissionFailed() {
    Time::SetTimeScale(1);
    if (IsTimeOver_) {
        // Only the title: without it the fail dialog still shows, with its own.
        if (GameOverTitile) {
            GameOverTitile->sprite = TimeOverSprite;
            GameOverTitile->SetNativeSize();
        } else {
            world().log().Error("gameManager: GameOverTitile is empty; the fail dialog keeps its title");
        }
    }
    if (SoundsManager::instance) SoundsManager::instance->Play_Sound(SoundsLocation::LevelFail);
    co_await Wait(1);
    AudioListener::SetVolume(0);
    isGameOver_ = true;
    hud->SetActive(false);
    At(Dialogs, 3, "Dialogs")->SetActive(true);
    co_await Wait(0.25);
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->ShowInterstitial();
}

void gameManager::OnRevivePopup() {
    StartCoroutine(MissionRevive());
}

Routine gameManager::MissionRevive() {
    if (SoundsManager::instance) SoundsManager::instance->PlayVibration();
    Time::SetTimeScale(1);
    co_await Wait(1);
    hud->SetActive(false);
    At(Dialogs, 4, "Dialogs")->SetActive(true);
    co_await Wait(0.25);
}

void gameManager::OnLevelComplete() {
    if (gameStatus != GameStatus::GamePlaying || IsCompleted_) return;
    gameStatus = GameStatus::LevelComplete;
    StartCoroutine(MissionCompleted());
    if (RateUs::instance) RateUs::instance->CheckForRateUs();
    IsCompleted_ = true;
}

Routine gameManager::MissionCompleted() {
    hud->SetActive(false);
    onControlsHud(false);
    Time::SetTimeScale(1);
    OnTotalCoinsCount();
    co_await Wait(2);
    if (LevelNumber > kLastLevelIndexBefore) {
        IsLastLevel_ = true;
        At(Dialogs, 2, "Dialogs")->SetActive(true);
    } else {
        // Saved before the dialog shows, so that a dialog the scene left empty costs only itself.
        AdvanceProgress();
        At(Dialogs, 1, "Dialogs")->SetActive(true);
    }
    isLevelCompButRetry_ = true;
    co_await Wait(0.25);
    AudioListener::SetVolume(0);
    // The world keeps moving slowly behind the dialog; not once a button started a load,
    // which would then wait four times as long.
    if (!loadStarted_) Time::SetTimeScale(0.25f);
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->ShowInterstitial();
}

void gameManager::AdvanceProgress() {
    const int levelSet = Prefs::GetInt(keys::SceneNumber);
    if (LevelNumber < static_cast<int>(AllLevelsData.size())) {
        ++LevelNumber;
        Prefs::SetInt(keys::Levels(levelSet, LevelNumber), 1);
        Prefs::SetInt(keys::Level_Number, Prefs::GetInt(keys::Level_Number) + 1);
    }
}

void gameManager::OnFailAndRewardComplete() {
    if (LevelNumber > kLastLevelIndexBefore) {
        Prefs::SetInt(keys::Level_Number, 10);
        IsLastLevel_ = true;
        return;
    }
    AdvanceProgress();
}

// ---- dialog and HUD buttons --------------------------------------------------------------

void gameManager::Next() {
    buttonClick();
    StartCoroutine(LoadingWait(Scenes::activeSceneName(), kButtonLoadSeconds));
    Time::SetTimeScale(1);
}

void gameManager::Retry() {
    if (IsLastLevel_) {
        Prefs::SetInt(keys::Level_Number, 10);
    } else if (isLevelCompButRetry_ && LevelNumber < static_cast<int>(AllLevelsData.size())) {
        // Undo the progress step so that the reload replays the level; the next stays unlocked.
        const int levelSet = Prefs::GetInt(keys::SceneNumber);
        --LevelNumber;
        Prefs::SetInt(keys::Levels(levelSet, LevelNumber), 1);
        Prefs::SetInt(keys::Level_Number, Prefs::GetInt(keys::Level_Number) - 1);
        // Once: a second press while the reload waits must not take a second step back.
        isLevelCompButRetry_ = false;
    }
    buttonClick();
    Time::SetTimeScale(1);
    StartCoroutine(LoadingWait(Scenes::activeSceneName(), kButtonLoadSeconds));
    Time::SetTimeScale(1);
}

void gameManager::Resume() {
    if (gameStatus != GameStatus::Pause) return;
    gameStatus = GameStatus::GamePlaying;
    buttonClick();
    Time::SetTimeScale(1);
    At(Dialogs, 0, "Dialogs")->SetActive(false);
    hud->SetActive(true);
    IsGameStart = true;
}

void gameManager::Menu() {
    buttonClick();
    Time::SetTimeScale(1);
    StartCoroutine(LoadingWait(std::string(scenes::kMainMenu), kButtonLoadSeconds));
}

void gameManager::Pause() {
    if (gameStatus != GameStatus::Start && gameStatus != GameStatus::GamePlaying) return;
    // Looked up first: a pause without its dialog would freeze the game with no way back.
    GameObject& dialog = *At(Dialogs, 0, "Dialogs");
    buttonClick();
    gameStatus = GameStatus::Pause;
    Time::SetTimeScale(0);
    IsGameStart = false;
    dialog.SetActive(true);
    hud->SetActive(false);
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->ShowInterstitial();
}

void gameManager::Setting() {
    if (SoundsManager::instance) SoundsManager::instance->SettingsPanel();
}

void gameManager::OpenUrl(std::string UrlToBeLoaded) {
    App::OpenURL(UrlToBeLoaded);
}

void gameManager::LoadingScreen(std::string SceneName, float TimeToLoad) {
    StartCoroutine(LoadingWait(std::move(SceneName), TimeToLoad));
}

Routine gameManager::LoadingWait(SceneTarget scene, float TimeToLoad) {
    loadStarted_ = true;
    return LoadingWaitRoutine(*this, Loading, LoadingTitile, LoadingAd, std::move(scene), TimeToLoad, true);
}

// ---- coins and checkpoints ---------------------------------------------------------------

void gameManager::OnCoinsCount(int Count) {
    CoinsPicked_ = SaturatingAdd(CoinsPicked_, Count);
    ShowText(CoinsCountTxt, std::to_string(CoinsPicked_));
}

void gameManager::OnCoinPickAtCheckPoint() {
    ++TotalCoinsCount;
    OnCoinsCount(10);
}

void gameManager::OnCheckPoint(int TotalCheckPoints, int ClearedCeckPoints) {
    ShowText(CheckpointText, std::to_string(TotalCheckPoints) + " / " + std::to_string(ClearedCeckPoints));
}

void gameManager::OnTotalCoinsCount() {
    ShowText(CoinsCountTxt, std::to_string(CoinsPicked_));
    Prefs::SetInt(keys::Cash,
                  SaturatingAdd(Prefs::GetInt(keys::Cash), static_cast<long long>(CoinsPicked_) + 100));
    TotalCoinsPicked_ = Prefs::GetInt(keys::Cash);
    ShowText(TotalCoinsCountTxt, std::to_string(TotalCoinsPicked_));
}

// The coin and checkpoint counts are only shown: a display the scene left empty is said and
// skipped, and the counting and saving around it go on.
void gameManager::ShowText(const Ref<Text>& display, const std::string& text) {
    if (!display) {
        world().log().Error(std::string("gameManager: ") +
                            (display.label() != nullptr ? display.label() : "a text") + " is empty; '" +
                            text + "' is not shown");
        return;
    }
    display->text = text;
}

}  // namespace ff::game
