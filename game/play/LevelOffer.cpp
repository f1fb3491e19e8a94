#include "game/play/LevelOffer.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "game/ads/RewardScreens.h"
#include "game/core/PrefKeys.h"
#include "game/play/SaberGameManager.h"
#include "game/play/gameManager.h"

namespace ff::game {

namespace {

constexpr int kReviveDialog = 4;

// The offer's panels only dress the flow: one the scene left empty is said and skipped.
void Show(Behaviour& owner, const Ref<GameObject>& panel, bool on, const char* what) {
    if (panel) {
        panel->SetActive(on);
        return;
    }
    owner.world().log().Error(owner.DebugName() + ": " + what + " is empty; it is not " +
                              (on ? "shown" : "hidden"));
}

template <class M>
void ShowDialog(M& m, int index, bool on) {
    if (index >= 0 && static_cast<std::size_t>(index) < m.Dialogs.size()) {
        Show(m, m.Dialogs[static_cast<std::size_t>(index)], on, "a dialog");
        return;
    }
    m.world().log().Error(m.DebugName() + ": Dialogs has no entry " + std::to_string(index) + " (" +
                          std::to_string(m.Dialogs.size()) + " entries)");
}

}  // namespace

template <class M>
void LevelOffer<M>::WatchVideo(M& m) {
    if (!M::kRules.watchVideoLog.empty()) Debug::Log(std::string(M::kRules.watchVideoLog));
    Show(m, m.PermissionForAd, true, "PermissionForAd");
    Time::SetTimeScale(0);
}

template <class M>
void LevelOffer<M>::WatchVideo_yes(M& m) {
    // The hub may answer after the scene has gone: the callbacks then find no manager. With no
    // video on either network the fail callback answers, so the yes is never dead.
    Ref<M> self(&m);
    const bool asked = RequestRewardedVideo(
        [self] {
            if (self) self->RewardSuccessfull();
        },
        [self] {
            if (self) self->RewardFailed();
        });
    if (asked) return;
    Show(m, m.CheckInternet, true, "CheckInternet");
    Show(m, m.PermissionForAd, false, "PermissionForAd");
}

template <class M>
void LevelOffer<M>::WatchVideo_No(M& m) {
    Show(m, m.PermissionForAd, false, "PermissionForAd");
    Show(m, m.CheckInternet, false, "CheckInternet");
    Time::SetTimeScale(1);
}

template <class M>
void LevelOffer<M>::RewardSuccessfull(M& m) {
    Show(m, m.PermissionForAd, false, "PermissionForAd");
    m.AdReward();
    Time::SetTimeScale(1);
}

template <class M>
void LevelOffer<M>::RewardFailed(M& m) {
    Show(m, m.CheckInternet, true, "CheckInternet");
    Time::SetTimeScale(0);
}

template <class M>
void LevelOffer<M>::Ok_CheckInternet(M& m) {
    Show(m, m.CheckInternet, false, "CheckInternet");
    Time::SetTimeScale(1);
}

template <class M>
void LevelOffer<M>::AdReward(M& m) {
    Prefs::SetInt(keys::InfiniteBullets, 1);
    m.ContinueAfterReward();
    // Entry 3, the fail dialog this level opened (entry 3 in the gun level, 1 in the saber
    // level) and the revive offer (entry 4), whose countdown would otherwise fail the level
    // seconds after the video: play must not go on behind any of them.
    ShowDialog(m, 3, false);
    if (M::kRules.failDialog != 3) ShowDialog(m, M::kRules.failDialog, false);
    ShowDialog(m, kReviveDialog, false);
    m.gameStatus = decltype(m.gameStatus)::GamePlaying;
    AudioListener::SetVolume(1);
    m.isGameOver_ = false;
    Show(m, m.hud, true, "hud");
    Show(m, m.youAreRewarded, true, "youAreRewarded");
    m.IsRewardedBtn_ = false;
    Time::SetTimeScale(1);
    Show(m, m.WatchVideoBtn, false, "WatchVideoBtn");
}

template struct LevelOffer<gameManager>;
template struct LevelOffer<SaberGameManager>;

}  // namespace ff::game
