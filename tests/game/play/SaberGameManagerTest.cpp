#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Image.h"
#include "game/core/PrefKeys.h"
#include "tests/game/play/SaberLevelFixture.h"

namespace ff::game {
namespace {

using test::SaberLevelOptions;
using test::SaberLevelWorld;

constexpr const char* kClick = "/SoundsManager/Audio/ButtonSound";

std::size_t Plays(SaberLevelWorld& w, const char* source) {
    return w.hw().world().GetSystem<AudioSystem>().recorder().Count(AudioEventKind::Play, source);
}

// Exhausts the battery and lets the fail routine open its dialog.
void FailByEmptyBattery(SaberLevelWorld& w) {
    w.light().batteryRate = 0.0005f;
    w.light().BatteryLow = true;
    w.hw().RunFor(1.3);
    ASSERT_TRUE(w.Active("/Canvas/Dialogs/Failed"));
}

// A first run that starts in saber mode writes the first-run progress too; the saber at the
// saved index is switched on and play starts before the first frame with every dialog hidden.
TEST(SaberLevelStartTest, SwitchesOnTheEquippedSaberAndPlays) {
    struct Case {
        int equipped;
        int on;  // the saber switched on; -1: none, and one logged error
    };
    for (Case c : {Case{0, 0}, Case{2, 2}, Case{3, -1}, Case{-1, -1}}) {
        SCOPED_TRACE(c.equipped);
        SaberLevelWorld w;
        w.SetPref(keys::EquipedSaberItem, c.equipped);
        ASSERT_TRUE(w.Load()) << w.hw().errors();
        SaberGameManager& m = w.manager();
        EXPECT_EQ(SaberGameManager::instance.get(), &m);
        EXPECT_EQ(m.gameStatus, GameState::GamePlaying);
        EXPECT_TRUE(m.IsGameStart);
        EXPECT_EQ(w.Pref(keys::FirstPlay), 1);
        EXPECT_EQ(w.Pref(keys::Level_Number), 1);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(w.Active("/Players/Saber" + std::to_string(i)), i == c.on) << i;
        for (const char* dialog : {"Pause", "Failed", "Revive"})
            EXPECT_FALSE(w.Active(std::string("/Canvas/Dialogs/") + dialog)) << dialog;
        EXPECT_TRUE(w.hw().Find("/Canvas/Dialogs/Revive/WatchVideo")->activeSelf());  // inside its hidden dialog
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
        EXPECT_EQ(w.hw().log().Count(LogLevel::Error), c.on < 0 ? 1u : 0u) << w.hw().errors();
    }
}

TEST(SaberLevelStartTest, KeepsTheSavedProgressOfAnEarlierRun) {
    SaberLevelWorld w;
    w.SetPref(keys::FirstPlay, 1);
    w.SetPref(keys::Level_Number, 6);
    ASSERT_TRUE(w.Load());
    EXPECT_EQ(w.Pref(keys::Level_Number), 6);
}

// The fail takes only a playing level, once: a pause is refused after it.
TEST(SaberLevelOutcomeTest, TheFailRunsOnceAndRefusesAPause) {
    SaberLevelWorld w;
    ASSERT_TRUE(w.Load());
    SaberGameManager& m = w.manager();
    for (int i = 0; i < 30; ++i) {
        m.OnLevelFail();
        w.hw().Step(0.02);
    }
    m.Pause();
    EXPECT_EQ(m.gameStatus, GameState::GameOver);
    w.hw().RunFor(1);
    EXPECT_TRUE(w.Active("/Canvas/Dialogs/Failed"));
    EXPECT_FALSE(w.Active("/Canvas/Dialogs/Pause"));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    EXPECT_EQ(Plays(w, "/SoundsManager/Audio/LevelFail"), 1u);
    EXPECT_EQ(w.Interstitials(), 1u);
}

// Pause and resume: the click is the sound manager's button source, the pause dialog replaces
// the HUD at time scale 0 with an interstitial offered, and resume brings play back.
TEST(SaberLevelOutcomeTest, PauseAndResume) {
    SaberLevelWorld w;
    ASSERT_TRUE(w.Load());
    SaberGameManager& m = w.manager();
    w.Press("/Canvas/HUD/Pause");
    EXPECT_EQ(m.gameStatus, GameState::Pause);
    EXPECT_FALSE(m.IsGameStart);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(w.Active("/Canvas/Dialogs/Pause"));
    EXPECT_FALSE(w.Active("/Canvas/HUD"));
    EXPECT_EQ(w.Interstitials(), 1u);
    m.Pause();  // its button is hidden now
    EXPECT_EQ(w.Interstitials(), 1u);
    w.Press("/Canvas/Dialogs/Pause/Resume");
    EXPECT_EQ(m.gameStatus, GameState::GamePlaying);
    EXPECT_TRUE(m.IsGameStart);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(w.Active("/Canvas/Dialogs/Pause"));
    EXPECT_TRUE(w.Active("/Canvas/HUD"));
    w.hw().Step(0.02);
    EXPECT_EQ(Plays(w, kClick), 2u);
    m.Resume();  // not paused: ignored
    EXPECT_EQ(Plays(w, kClick), 2u);
}

// The revive offer comes 1 s after the call, over the HUD, and leaves the level playing.
TEST(SaberLevelOutcomeTest, TheReviveOfferOpensAfterASecond) {
    SaberLevelWorld w;
    ASSERT_TRUE(w.Load());
    FailByEmptyBattery(w);
    w.Press("/Canvas/Dialogs/Failed/Revive");
    EXPECT_EQ(w.hw().vibrations(), 2);  // the fail's and the revive's
    w.hw().RunFor(0.9);
    EXPECT_FALSE(w.Active("/Canvas/Dialogs/Revive"));
    w.hw().RunFor(0.2);
    EXPECT_TRUE(w.Active("/Canvas/Dialogs/Revive"));
    EXPECT_TRUE(w.Active("/Canvas/Dialogs/Revive/WatchVideo"));
    EXPECT_EQ(w.manager().gameStatus, GameState::GameOver);
}

// Next and retry reload the saber scene, menu goes to the main menu, each 2 s + 5 s behind
// the loading panel with one interstitial, also from the pause dialog. Nothing is saved.
TEST(SaberLevelOutcomeTest, TheEndButtonsLoadBehindTheLoadingPanel) {
    struct Case {
        const char* button;
        const char* loads;
    };
    for (Case c : {Case{"/Canvas/Dialogs/Failed/Next", SaberLevelWorld::kScene},
                   Case{"/Canvas/Dialogs/Failed/Retry", SaberLevelWorld::kScene},
                   Case{"/Canvas/Dialogs/Pause/Menu", "02_MainMenu"}}) {
        SCOPED_TRACE(c.button);
        SaberLevelWorld w;
        ASSERT_TRUE(w.Load());
        if (std::string(c.button).find("Pause") != std::string::npos) {
            w.Press("/Canvas/HUD/Pause");
        } else {
            FailByEmptyBattery(w);
        }
        w.hw().log().Clear();
        w.Press(c.button);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
        EXPECT_TRUE(w.Active("/Canvas/Loading"));
        w.hw().RunFor(6.9);
        EXPECT_EQ(w.hw().world().activeScene().name(), SaberLevelWorld::kScene);
        EXPECT_EQ(w.Interstitials(), 1u);
        w.hw().RunFor(0.2);
        EXPECT_EQ(w.hw().world().activeScene().name(), c.loads);
        EXPECT_EQ(w.Pref(keys::Level_Number), 1);
    }
}

// ---- the rewarded-video offer ----

// The offer stands the game still; no closes it. Offline, yes says so instead and OK plays on.
// Online with a hub, yes asks it for a video and the offer stays open while it answers.
TEST(SaberLevelOfferTest, TheQuestionAndTheNoConnectionNotice) {
    SaberLevelWorld w(SaberLevelOptions{.reachable = false});
    ASSERT_TRUE(w.Load());
    FailByEmptyBattery(w);
    SaberGameManager& m = w.manager();
    const char* ask = "/Canvas/Dialogs/PermissionForAd";
    const char* offline = "/Canvas/Dialogs/CheckInternet";

    m.WatchVideo();
    EXPECT_TRUE(w.Active(ask));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    w.Press("/Canvas/Dialogs/PermissionForAd/No");
    EXPECT_FALSE(w.Active(ask));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);

    m.WatchVideo();
    w.Press("/Canvas/Dialogs/PermissionForAd/Yes");
    EXPECT_FALSE(w.Active(ask));
    EXPECT_TRUE(w.Active(offline));
    w.Press("/Canvas/Dialogs/CheckInternet/OK");
    EXPECT_FALSE(w.Active(offline));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);

    w.hw().SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    m.WatchVideo();
    w.Press("/Canvas/Dialogs/PermissionForAd/Yes");
    EXPECT_TRUE(w.hw().log().Contains("MobAdsNetwork: rewarded video requested"));
    // No video on either network: the fail callback answers, the notice comes over the open
    // question and the game stays still.
    EXPECT_TRUE(w.Active(ask));
    EXPECT_TRUE(w.Active(offline));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    m.Ok_CheckInternet();
    EXPECT_TRUE(w.Active(ask));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(m.gameStatus, GameState::GameOver);
    EXPECT_EQ(w.hw().errors(), "");
}

// A video watched to the end continues the failed level: the fail dialog it opened (entry 1)
// and the revive offer (entry 3) close, the battery is full again, so the level plays on
// rather than failing again on the next frame, and the watch-video button comes back a frame
// after it was hidden.
TEST(SaberLevelOfferTest, TheRewardContinuesWithAFullBattery) {
    SaberLevelWorld w;
    ASSERT_TRUE(w.Load());
    SaberGameManager& m = w.manager();
    SaberLightController& light = w.light();
    light.OnSaberLigthShoot(true);
    w.hw().RunFor(10.2);
    ASSERT_TRUE(light.BatteryLow);
    w.light().OnSaberLigthShoot(false);  // the player lets go under the fail dialog
    w.hw().RunFor(1.3);
    w.Press("/Canvas/Dialogs/Failed/Revive");
    w.hw().RunFor(1.1);
    w.Press("/Canvas/Dialogs/Revive/WatchVideo");
    w.Press("/Canvas/Dialogs/PermissionForAd/Yes");

    m.RewardSuccessfull();
    EXPECT_EQ(m.gameStatus, GameState::GamePlaying);
    EXPECT_FALSE(m.isGameOver());
    EXPECT_FLOAT_EQ(light.batteryRate, 1);
    EXPECT_FALSE(light.BatteryLow);
    EXPECT_FLOAT_EQ(w.hw().Get<Image>("/Canvas/HUD/Gauge")->fillAmount, 1);
    EXPECT_FALSE(w.Active("/Canvas/Dialogs/Failed"));
    EXPECT_FALSE(w.Active("/Canvas/Dialogs/Revive"));
    EXPECT_FALSE(w.Active("/Canvas/Dialogs/PermissionForAd"));
    EXPECT_TRUE(w.Active("/Canvas/HUD"));
    EXPECT_TRUE(w.Active("/Canvas/Dialogs/Rewarded"));
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(w.Pref(keys::InfiniteBullets), 1);
    GameObject* watch = w.hw().Find("/Canvas/Dialogs/Revive/WatchVideo");
    EXPECT_FALSE(watch->activeSelf());
    w.hw().Step(0.02);
    EXPECT_TRUE(watch->activeSelf());

    w.hw().RunFor(3);
    EXPECT_EQ(m.gameStatus, GameState::GamePlaying);
    // The new battery lasts as long as the first.
    light.OnSaberLigthShoot(true);
    w.hw().RunFor(9.8);
    EXPECT_EQ(m.gameStatus, GameState::GamePlaying);
    w.hw().RunFor(0.4);
    EXPECT_EQ(m.gameStatus, GameState::GameOver);
    EXPECT_EQ(w.hw().errors(), "");
}

}  // namespace
}  // namespace ff::game
