/*
 * Runs a story level from loading to its outcome. Awake reads the saved level index; Start
 * switches on the matching scene roots, pairs the level records with child objects and calls
 * OK_Objective, which begins play in the same call. Update then feeds the countdown, and
 * TimerScreen turns the timer's requests into displays or a fail. A completion hands over to the
 * MissionCompleted coroutine, which saves coins and progress between timed waits, while a rewarded
 * continue comes back through ContinueAfterReward. Button presses go on to Flow and Offer, which
 * as friends share the private flags.
 */
#include "game/play/gameManager.h"

#include <sstream>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/audio/SoundsManager.h"
#include "game/core/PrefKeys.h"
#include "game/frontend/RateUs.h"
#include "game/play/StoryTyper.h"
#include "game/weapons/ShootController.h"
#include "game/weapons/WeaponLauncher.h"

namespace ff::game {

namespace {

// The first few words of a story, for the log line that tells which level is played.
std::string FirstWords(const std::string& text, int count) {
    std::istringstream in(text);
    std::string word;
    std::string out;
    // The count is tested before the read, so the word after the last one kept is still in the
    // stream for the check below. With a count of 6, a nine-word story gives six words and the
    // dots, and a six-word story gives no dots. Line breaks in the story come out as single
    // spaces.
    for (int i = 0; i < count && in >> word; ++i) {
        if (!out.empty()) out += ' ';
        out += word;
    }
    if (in >> word) out += " ...";
    return out;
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
        .FF_FIELD(RewardedTime)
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
        .FF_OP(WatchVideo)
        .FF_OP(WatchVideo_yes)
        .FF_OP(WatchVideo_No)
        .FF_OP(RewardSuccessfull)
        .FF_OP(RewardFailed)
        .FF_OP(Ok_CheckInternet)
        .FF_OP(OnCoinsCount)
        .FF_OP(OnCoinPickAtCheckPoint)
        .FF_OP(OnCheckPoint);
}

// ---- level start -------------------------------------------------------------------------

void gameManager::Awake() {
    Flow::Wake(*this);
    // The authoring editor keeps the scene's level; every player reads the saved one.
    LevelNumber = progress().SavedLevelIndex();
    // A saved index without a player object costs that object only: the level still sets up
    // and publishes its manager for the level's behaviours.
    Flow::ActivateEquippedPlayer(*this);
    // The preference is stored outside the scene, so a value left by an earlier level would carry
    // over into this one.
    Prefs::SetInt(keys::InfiniteBullets, 0);
    // Claimed last, so the manager others find through the instance already has its LevelNumber.
    instance.Claim(*this);
}

void gameManager::Start() {
    Time::SetTimeScale(1);
    IsCompleted_ = false;

    // One saved index picks both the level root and the positions root, so the two containers must
    // list their sets in the same order.
    const int levelSet = Prefs::GetInt(keys::SceneNumber);
    LevelParent = At(ModeContainer, levelSet, "ModeContainer");
    LevelParent->SetActive(true);
    LevelPositionsParent = At(ModePositionContainer, levelSet, "ModePositionContainer");
    LevelPositionsParent->SetActive(true);

    Flow::HideDialogs(*this);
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
        // Record i takes child i, so the order of the children under the root decides which level
        // a record plays.
        AllLevelsData[i].Levels = &root.GetChild(static_cast<int>(i))->gameObject();
    }

    IsGameStart = true;
    Time::SetTimeScale(1);

    onControlsHud(false);
    // A level outside the records cannot start. One without a story text plays without it:
    // the story panel closes in this same call.
    static_cast<void>(CurrentLevel());
    // Only the upper bound is tested, because the CurrentLevel call above has already dealt with
    // an index outside the records.
    if (LevelNumber < static_cast<int>(StoryTxt.size())) {
        objective_text_ = StoryTxt[static_cast<std::size_t>(LevelNumber)];
    } else {
        world().log().Error("gameManager: no StoryTxt entry for level index " + std::to_string(LevelNumber) +
                            " (" + std::to_string(StoryTxt.size()) + " entries)");
        objective_text_.clear();
    }
    Story->SetActive(true);
    hud->SetActive(false);
    // The typing is tied to this manager and not to the panel, so it is not ended by OK_Objective
    // hiding Story below.
    StartCoroutine(StoryTyper::Type(*this, textComp, objective_text_, sound, letterPause));

    AudioListener::SetVolume(1);
    // Play begins without a button press. This must come after the loop that fills in Levels,
    // because OK_Objective switches that object on.
    OK_Objective();
    // Which hunter plays it, as the store equipped it.
    const int equipped = Prefs::GetInt(keys::EquipedItem);
    const bool hasPlayer = equipped >= 0 && static_cast<std::size_t>(equipped) < Player.size() &&
                           Player[static_cast<std::size_t>(equipped)];
    Debug::Log("Level " + std::to_string(LevelNumber + 1) + " of " + std::to_string(AllLevelsData.size()) +
               " starts: " + FirstWords(objective_text_, 6) + " (" +
               (hasPlayer ? Player[static_cast<std::size_t>(equipped)]->name() : "no player") + ")");

    Flow::StartMusic(*this);
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->ShowBanner();
}

void gameManager::OK_Objective() {
    IsGameStart = true;
    // Reloads the full time from the record, so another call during play would restart the
    // countdown.
    gameTime = CurrentLevel().LevelsTime;
    Story->SetActive(false);
    hud->SetActive(true);
    onControlsHud(true);
    CurrentLevel().Levels->SetActive(true);
    gameStatus = GameStatus::GamePlaying;
    buttonClick();
}

void gameManager::buttonClick() {
    Flow::Click(*this);
}

void gameManager::onControlsHud(bool IsActive) {
    for (const Ref<Canvas>& canvas : ControlHuds)
        canvas->SetEnabled(IsActive);
}

const LevelsData& gameManager::CurrentLevel() {
    // This is a reference into AllLevelsData, so it must not be kept across a change in that
    // vector's size.
    return At(AllLevelsData, LevelNumber, "AllLevelsData");
}

LevelProgress gameManager::progress() const {
    // Built anew for each call on the world's preferences, so the manager holds no copy of the
    // progress that could go stale.
    return LevelProgress(world().prefs());
}

// ---- each frame --------------------------------------------------------------------------

void gameManager::Update() {
    // A level whose record has no countdown skips the tick, and its TimeUi stays hidden as Start
    // left it.
    if (CurrentLevel().IfLevelConsistTime && IsGameStart && gameStatus == GameStatus::GamePlaying)
        TimerTick();
    Flow::ShowWatchVideoButton(*this);
}

// The countdown's displays and its fail, as the timer asks for them.
struct gameManager::TimerScreen final : LevelTimer::Screen {
    gameManager& m;
    explicit TimerScreen(gameManager& manager) : m(manager) {}

    void ShowPanel() override { m.TimeUi->SetActive(true); }
    void Show(const std::string& text) override { m.gamePlayTime->text = text; }
    void TimeOut() override {
        // The fail runs first, so Flow::Fail sees isGameOver_ as it was before the timeout.
        // Setting the flag earlier would change what it works with.
        m.OnLevelFail();
        m.timeAlarm->SetActive(false);
        m.isGameOver_ = true;
    }
    void LowTime() override {
        // The alarm goes on before the Animator is looked up, so a display without one loses only
        // its animation.
        m.timeAlarm->SetActive(true);
        GameObject& display = m.gamePlayTime->gameObject();
        if (Animator* animator = display.GetComponent<Animator>(); animator != nullptr) {
            animator->Play("Timer Txt Anim");
        } else {
            m.world().log().Error("gameManager: no Animator on '" + display.path() +
                                  "' for the low-time state 'Timer Txt Anim': add one with that state");
        }
    }
    void StopAlarm() override { m.timeAlarm->SetActive(false); }
};

void gameManager::TimerTick() {
    // The screen lives on the stack for this one tick, so the timer must not keep a reference to
    // it.
    TimerScreen screen(*this);
    timer_.Tick(gameTime, Time::deltaTime(), isGameOver_, IsCompleted_, screen);
}

// ---- outcomes ----------------------------------------------------------------------------

void gameManager::OnLevelFail() {
    // A completed run can no longer fail, not even in the 2 s before its dialog shows. When
    // Flow::Fail returns false, the title is left alone as well.
    if (IsCompleted_ || !Flow::Fail(*this)) return;
    // The fail dialog's title says when the time ran out; without the title image the dialog
    // still shows, with its own.
    if (!timer_.timeOver()) return;
    if (GameOverTitile) {
        GameOverTitile->sprite = TimeOverSprite;
        // The new sprite may differ in size from the old one, and without this it would be
        // stretched to the old rectangle.
        GameOverTitile->SetNativeSize();
    } else {
        world().log().Error("gameManager: GameOverTitile is empty; the fail dialog keeps its title");
    }
}

void gameManager::OnRevivePopup() {
    Flow::Revive(*this);
}

void gameManager::OnLevelComplete() {
    // MissionCompleted saves coins and progress, so it must not be started twice. The status set
    // on the next line already turns a repeated call away, and IsCompleted_ still does so if the
    // status changes later.
    if (gameStatus != GameStatus::GamePlaying || IsCompleted_) return;
    gameStatus = GameStatus::LevelComplete;
    StartCoroutine(MissionCompleted());
    if (RateUs::instance) RateUs::instance->CheckForRateUs();
    IsCompleted_ = true;
}

Routine gameManager::MissionCompleted() {
    hud->SetActive(false);
    onControlsHud(false);
    // Wait runs in scaled time, so any other scale would stretch or shorten the 2 s below.
    Time::SetTimeScale(1);
    // Done before the first wait, so the coins are saved even if the player leaves before the
    // dialog appears.
    OnTotalCoinsCount();
    co_await Wait(2);
    // The last level has no next one to save, so Advance is skipped and the flag tells Retry to
    // keep the last level.
    if (LevelProgress::IsLastLevel(LevelNumber)) {
        IsLastLevel_ = true;
        At(Dialogs, 2, "Dialogs")->SetActive(true);
    } else {
        // Saved before the dialog shows, so that a dialog the scene left empty costs only itself.
        progress().Advance(LevelNumber, static_cast<int>(AllLevelsData.size()));
        At(Dialogs, 1, "Dialogs")->SetActive(true);
    }
    // From here Retry knows that the saved index has moved on. The flag is set on the last level
    // too, where it has no effect because Retry tests IsLastLevel_ first.
    isLevelCompButRetry_ = true;
    co_await Wait(0.25);
    // The sound goes off 0.25 s after the dialog; Start sets the volume back to 1 when the next
    // level loads.
    AudioListener::SetVolume(0);
    // The world keeps moving slowly behind the dialog; not once a button started a load,
    // which would then wait four times as long.
    if (!loadStarted_) Time::SetTimeScale(0.25f);
    if (MobAdsNetwork::instance) MobAdsNetwork::instance->ShowInterstitial();
}

void gameManager::OnFailAndRewardComplete() {
    // Unlike MissionCompleted, this saves progress only: it shows no dialog, saves no coins and
    // leaves gameStatus as it is.
    if (LevelProgress::IsLastLevel(LevelNumber)) {
        progress().KeepLastLevel();
        IsLastLevel_ = true;
        return;
    }
    progress().Advance(LevelNumber, static_cast<int>(AllLevelsData.size()));
}

// ---- dialog and HUD buttons --------------------------------------------------------------

void gameManager::Next() {
    Flow::Next(*this);
}

void gameManager::Retry() {
    // The reload plays whichever level is saved. After a completion that is already the next one,
    // so StepBack has to undo the advance first. After a plain fail the flag is false and the
    // saved index is used unchanged.
    if (IsLastLevel_) {
        progress().KeepLastLevel();
    } else if (isLevelCompButRetry_ &&
               progress().StepBack(LevelNumber, static_cast<int>(AllLevelsData.size()))) {
        // Once: a second press while the reload waits must not take a second step back.
        isLevelCompButRetry_ = false;
    }
    Flow::Retry(*this);
}

void gameManager::Resume() {
    Flow::Resume(*this);
}

void gameManager::Menu() {
    Flow::Menu(*this);
}

void gameManager::Pause() {
    Flow::Pause(*this);
}

void gameManager::Setting() {
    if (SoundsManager::instance) SoundsManager::instance->SettingsPanel();
}

void gameManager::OpenUrl(std::string UrlToBeLoaded) {
    App::OpenURL(UrlToBeLoaded);
}

void gameManager::LoadingScreen(std::string SceneName, float TimeToLoad) {
    Flow::LoadingScreen(*this, std::move(SceneName), TimeToLoad);
}

// ---- the rewarded-video offer ------------------------------------------------------------

void gameManager::WatchVideo() {
    Offer::WatchVideo(*this);
}

void gameManager::WatchVideo_yes() {
    Offer::WatchVideo_yes(*this);
}

void gameManager::WatchVideo_No() {
    Offer::WatchVideo_No(*this);
}

void gameManager::RewardSuccessfull() {
    Offer::RewardSuccessfull(*this);
}

void gameManager::RewardFailed() {
    Offer::RewardFailed(*this);
}

void gameManager::Ok_CheckInternet() {
    Offer::Ok_CheckInternet(*this);
}

void gameManager::AdReward() {
    Offer::AdReward(*this);
}

void gameManager::ContinueAfterReward() {
    if (ShootController::instance && ShootController::instance->weaponScript) {
        ShootController::instance->weaponScript->IfUnlimitedBulletsGiven = false;
    } else {
        // Logged as debug and not as an error, because the continue still works without a
        // launcher.
        world().log().Debug("gameManager: no gun launcher in this level; nothing to refill");
    }
    Revived = true;
    // Time left over means the run ended for another reason, so it is kept: a fail with 12 s left
    // goes on with 12 s. Only a countdown at 0 or below is handed RewardedTime, 30 s by default.
    if (CurrentLevel().IfLevelConsistTime && gameTime <= 0) {
        // A value that gives no time is reported but still passed on, so the log is the only sign
        // of the wrong setting.
        if (RewardedTime <= 0) {
            world().log().Error("gameManager: RewardedTime is " + std::to_string(RewardedTime) +
                                ": give a continue after a timeout some seconds to play");
        }
        timer_.GiveTime(gameTime, RewardedTime);
    }
}

// ---- coins and checkpoints ---------------------------------------------------------------

void gameManager::OnCoinsCount(int Count) {
    // The coins stay in CoinsPicked_ during play; OnTotalCoinsCount saves them once the level is
    // completed.
    CoinsPicked_ = LevelProgress::AddCoins(CoinsPicked_, Count);
    ShowText(CoinsCountTxt, std::to_string(CoinsPicked_));
}

void gameManager::OnCoinPickAtCheckPoint() {
    // This counts pickups, not coins: three pickups raise it by 3, and each one passes 10 coins to
    // OnCoinsCount.
    ++TotalCoinsCount;
    OnCoinsCount(10);
}

void gameManager::OnCheckPoint(int TotalCheckPoints, int ClearedCeckPoints) {
    ShowText(CheckpointText, std::to_string(TotalCheckPoints) + " / " + std::to_string(ClearedCeckPoints));
}

void gameManager::OnTotalCoinsCount() {
    ShowText(CoinsCountTxt, std::to_string(CoinsPicked_));
    // Each call saves the whole of CoinsPicked_, so it must run once per level, which the guard in
    // OnLevelComplete ensures. The stored total that comes back is shown next.
    TotalCoinsPicked_ = progress().SaveCoins(CoinsPicked_);
    ShowText(TotalCoinsCountTxt, std::to_string(TotalCoinsPicked_));
}

// The coin and checkpoint counts are only shown: a display the scene left empty is said and
// skipped, and the counting and saving around it go on.
void gameManager::ShowText(const Ref<Text>& display, const std::string& text) {
    if (!display) {
        // The label can be null, and appending a null pointer to a string is undefined, so a
        // general wording takes its place.
        world().log().Error(std::string("gameManager: ") +
                            (display.label() != nullptr ? display.label() : "a text") + " is empty; '" +
                            text + "' is not shown");
        return;
    }
    display->text = text;
}

}  // namespace ff::game
