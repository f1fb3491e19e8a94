#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Services.h"
#include "engine/ui/Image.h"
#include "game/core/PrefKeys.h"
#include "game/play/ReviveTimer.h"
#include "tests/game/play/GunLevelFixture.h"

namespace ff::game {
namespace {

using test::GunLevelOptions;
using test::GunLevelWorld;
using test::StoryLevel;

// Ten levels, each with its story; `timed` gives every level that time limit.
GunLevelOptions TenLevels(float timed = 0) {
    GunLevelOptions o;
    for (int i = 0; i < 10; ++i)
        o.levels.push_back({"Level " + std::to_string(i) + " story", timed});
    return o;
}

TEST(GunLevelStartTest, FirstRunPlaysTheFirstLevelWithTheFirstPlayer) {
    GunLevelWorld w(TenLevels());
    ASSERT_TRUE(w.Load()) << w.hw().errors();
    gameManager& m = w.manager();
    EXPECT_EQ(m.LevelNumber, 0);
    EXPECT_EQ(m.gameStatus, GameStatus::GamePlaying);
    EXPECT_EQ(w.Pref(keys::FirstPlay), 1);
    EXPECT_EQ(w.Pref(keys::Level_Number), 1);
    EXPECT_EQ(w.Pref(keys::InfiniteBullets), 0);
    EXPECT_TRUE(w.Active("/Players/Player0"));
    EXPECT_FALSE(w.Active("/Players/Player1"));
    EXPECT_EQ(w.ActiveLevel(), 0);
    // The story panel closes in the first frame; the HUD, controls and level are on.
    EXPECT_FALSE(w.Active("/Canvas/Story"));
    EXPECT_TRUE(w.Active("/Canvas/HUD"));
    EXPECT_TRUE(w.hw().Get<Canvas>("/Canvas/HUD/Controls")->enabled());
    EXPECT_FALSE(w.Active("/Canvas/Dialogs/Pause"));
    EXPECT_FALSE(w.Active("/Canvas/HUD/TimeUi"));
    EXPECT_EQ(gameManager::instance.get(), &m);
    EXPECT_TRUE(w.hw().log().Contains("Level 1 of 10 starts: Level 0 story"));
    EXPECT_EQ(w.hw().errors(), "");
}

TEST(GunLevelStartTest, ReadsTheSavedLevelAndEquippedPlayer) {
    GunLevelWorld w(TenLevels());
    w.SetPref(keys::FirstPlay, 1);
    w.SetPref(keys::Level_Number, 7);
    w.SetPref(keys::EquipedItem, 1);
    w.SetPref(keys::InfiniteBullets, 1);
    ASSERT_TRUE(w.Load()) << w.hw().errors();
    EXPECT_EQ(w.manager().LevelNumber, 6);
    EXPECT_EQ(w.ActiveLevel(), 6);
    EXPECT_TRUE(w.Active("/Players/Player1"));
    EXPECT_EQ(w.Pref(keys::InfiniteBullets), 0);
}

// Bad saved values cost a logged error, never a crash. An equipped index without a player
// object costs that object only: the rest of the set-up runs, so the level plays and the
// level's behaviours find their manager.
TEST(GunLevelStartTest, AnEquippedIndexOutsideThePlayersIsLogged) {
    for (int equipped : {5, -1}) {
        SCOPED_TRACE(equipped);
        GunLevelWorld w(TenLevels());
        w.SetPref(keys::EquipedItem, equipped);
        w.SetPref(keys::InfiniteBullets, 1);
        ASSERT_TRUE(w.Load());
        w.hw().RunFor(1);
        EXPECT_EQ(gameManager::instance.get(), &w.manager());
        EXPECT_EQ(w.Pref(keys::InfiniteBullets), 0);
        EXPECT_EQ(w.manager().gameStatus, GameStatus::GamePlaying);
        EXPECT_EQ(w.ActiveLevel(), 0);
        EXPECT_EQ(w.hw().log().Count(LogLevel::Error), 1u) << w.hw().errors();
        EXPECT_NE(w.hw().errors().find("Player"), std::string::npos) << w.hw().errors();
    }
}

TEST(GunLevelStoryTest, TypesTheStoryLetterByLetterAndPauseFreezesIt) {
    GunLevelOptions o;
    o.levels = {{"Héllo", 0}};
    GunLevelWorld w(o);
    ASSERT_TRUE(w.Load());
    const std::string text = "/Canvas/Story/Text";
    w.hw().RunFor(0.2);  // the routine waits 0.2 s, then types one letter a frame at 0.1 s
    EXPECT_EQ(w.TextAt(text), "H");
    w.hw().Step(0.1);
    EXPECT_EQ(w.TextAt(text), "Hé");  // a two-byte letter is typed whole
    w.Press("/Canvas/HUD/Pause");
    w.hw().RunFor(1);
    EXPECT_EQ(w.TextAt(text), "Hé");
    w.Press("/Canvas/Dialogs/Pause/Resume");
    w.hw().RunFor(1);
    EXPECT_EQ(w.TextAt(text), "Héllo");
    EXPECT_EQ(w.hw().world().GetSystem<AudioSystem>().recorder().Count(AudioEventKind::Play, "/Letter"), 5u);
}

// ---- progress over the ten levels ----

TEST(GunLevelProgressTest, TenLevelsInARowWithNext) {
    GunLevelWorld w(TenLevels());
    ASSERT_TRUE(w.Load());
    for (int level = 0; level < 10; ++level) {
        SCOPED_TRACE("level index " + std::to_string(level));
        ASSERT_EQ(w.hw().world().activeScene().name(), GunLevelWorld::kScene);
        EXPECT_EQ(w.ActiveLevel(), level);
        w.manager().OnLevelComplete();
        w.hw().RunFor(2.25);
        const bool last = level == 9;
        EXPECT_EQ(w.Active("/Canvas/Dialogs/Complete"), !last);
        EXPECT_EQ(w.Active("/Canvas/Dialogs/LastComplete"), last);
        EXPECT_EQ(w.Pref(keys::Level_Number), last ? 10 : level + 2);
        if (!last) {
            EXPECT_EQ(w.Pref(keys::Levels(0, level + 1)), 1);
        }
        w.Press(last ? "/Canvas/Dialogs/LastComplete/Retry" : "/Canvas/Dialogs/Complete/Next");
        w.hw().RunFor(7.05);
    }
    // Completing the last level leaves the progress there: the reload replays it.
    EXPECT_EQ(w.ActiveLevel(), 9);
    EXPECT_EQ(w.Pref(keys::Level_Number), 10);
    EXPECT_EQ(w.hw().errors(), "");
}

struct ProgressCase {
    const char* label;
    int levelNumber;                   // saved "Level_Number" before the run
    std::vector<const char*> buttons;  // pressed in one frame after the completion dialog shows
    int savedAfter;                    // "Level_Number" once the buttons were pressed
    int playedNext;                    // the level index the reloaded scene plays
};

void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << c.label;
}

class GunLevelProgressCaseTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(GunLevelProgressCaseTest, CompletionThenButton) {
    const ProgressCase& c = GetParam();
    GunLevelWorld w(TenLevels());
    w.SetPref(keys::FirstPlay, 1);
    w.SetPref(keys::Level_Number, c.levelNumber);
    ASSERT_TRUE(w.Load());
    w.manager().OnLevelComplete();
    w.hw().RunFor(2.25);
    for (const char* button : c.buttons)
        w.Press(button);
    // Pressed together, the buttons take the progress at most one step back.
    EXPECT_EQ(w.Pref(keys::Level_Number), c.savedAfter);
    w.hw().log().Clear();
    w.hw().RunFor(7.05);
    EXPECT_EQ(w.manager().LevelNumber, c.playedNext);
    EXPECT_EQ(w.ActiveLevel(), c.playedNext);
    // A retry takes the step back but keeps the next level unlocked.
    if (c.levelNumber < 10) {
        EXPECT_EQ(w.Pref(keys::Levels(0, c.levelNumber)), 1);
    }
    // One reload: a second routine ends with the old scene.
    w.hw().RunFor(7.05);
    EXPECT_EQ(w.hw().log().Count(" starts: "), 1u);
    EXPECT_EQ(w.hw().errors(), "");
}

constexpr const char* kNext = "/Canvas/Dialogs/Complete/Next";
constexpr const char* kRetry = "/Canvas/Dialogs/Complete/Retry";

const ProgressCase kProgressCases[] = {
    {"NextAfterIndex3", 4, {kNext}, 5, 4},
    {"RetryAfterIndex3", 4, {kRetry}, 4, 3},
    {"NextAfterIndex8", 9, {kNext}, 10, 9},
    {"RetryAfterIndex8", 9, {kRetry}, 9, 8},
    {"RetryAfterTheLast", 10, {"/Canvas/Dialogs/LastComplete/Retry"}, 10, 9},
    {"NextTwice", 4, {kNext, kNext}, 5, 4},
    {"RetryTwice", 4, {kRetry, kRetry}, 4, 3},
    {"NextThenRetry", 4, {kNext, kRetry}, 4, 3},
    {"RetryThenNext", 4, {kRetry, kNext}, 4, 3},
};

INSTANTIATE_TEST_SUITE_P(Buttons, GunLevelProgressCaseTest, ::testing::ValuesIn(kProgressCases),
                         [](const auto& c) { return std::string(c.param.label); });

TEST(GunLevelProgressTest, RetryAfterAFailReplaysWithoutChangingProgress) {
    GunLevelWorld w(TenLevels());
    w.SetPref(keys::FirstPlay, 1);
    w.SetPref(keys::Level_Number, 4);
    ASSERT_TRUE(w.Load());
    w.manager().OnLevelFail();
    w.hw().RunFor(1.25);
    ASSERT_TRUE(w.Active("/Canvas/Dialogs/Failed"));
    w.Press("/Canvas/Dialogs/Failed/Retry");
    w.hw().RunFor(7.05);
    EXPECT_EQ(w.Pref(keys::Level_Number), 4);
    EXPECT_EQ(w.ActiveLevel(), 3);
}

TEST(GunLevelProgressTest, RewardedCompletionAdvancesOrPinsTheLastLevel) {
    GunLevelWorld w(TenLevels());
    w.SetPref(keys::FirstPlay, 1);
    w.SetPref(keys::Level_Number, 5);
    ASSERT_TRUE(w.Load());
    w.manager().OnFailAndRewardComplete();
    EXPECT_EQ(w.Pref(keys::Level_Number), 6);
    EXPECT_EQ(w.Pref(keys::Levels(0, 5)), 1);
    EXPECT_EQ(w.manager().LevelNumber, 5);

    w.manager().LevelNumber = 9;
    w.manager().OnFailAndRewardComplete();
    EXPECT_EQ(w.Pref(keys::Level_Number), 10);
    EXPECT_TRUE(w.manager().isLastLevel());
}

// ---- completion and coins ----

TEST(GunLevelCompletionTest, AddsTheCoinsAndTheBonusAndSlowsTheWorld) {
    GunLevelWorld w(TenLevels());
    w.SetPref(keys::Cash, 40);
    ASSERT_TRUE(w.Load());
    gameManager& m = w.manager();
    for (int i = 0; i < 3; ++i)
        m.OnCoinsCount(5);
    m.OnCoinPickAtCheckPoint();
    EXPECT_EQ(w.TextAt("/Canvas/HUD/Coins"), "25");
    EXPECT_EQ(m.TotalCoinsCount, 1);
    m.OnCheckPoint(5, 2);
    EXPECT_EQ(w.TextAt("/Canvas/HUD/Checkpoints"), "5 / 2");

    m.OnLevelComplete();
    EXPECT_EQ(w.Pref(keys::Cash), 165);  // at once, before the dialog
    EXPECT_EQ(w.TextAt("/Canvas/Dialogs/Complete/Total"), "165");
    EXPECT_FALSE(w.Active("/Canvas/HUD"));
    m.OnLevelComplete();  // a second completion is ignored
    m.OnLevelFail();      // and so is a fail after it
    m.Pause();            // and a pause
    EXPECT_EQ(m.gameStatus, GameStatus::LevelComplete);
    w.hw().RunFor(2.25);
    EXPECT_EQ(w.Pref(keys::Cash), 165);
    EXPECT_EQ(w.Pref(keys::Level_Number), 2);
    EXPECT_FALSE(w.Active("/Canvas/Dialogs/Failed"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
    EXPECT_EQ(w.Interstitials(), 1u);
}

TEST(GunLevelCompletionTest, WithoutCoinsTheBonusIsStillAdded) {
    GunLevelWorld w(TenLevels());
    ASSERT_TRUE(w.Load());
    w.manager().OnLevelComplete();
    EXPECT_EQ(w.Pref(keys::Cash), 100);
}

// A balance or a count near the end of the saved int stops there instead of turning negative.
TEST(GunLevelCompletionTest, HugeCoinSumsStopAtTheLargestBalance) {
    constexpr int kMax = std::numeric_limits<int>::max();
    GunLevelWorld w(TenLevels());
    w.SetPref(keys::Cash, kMax - 50);
    ASSERT_TRUE(w.Load());
    w.manager().OnCoinsCount(kMax);
    w.manager().OnCoinsCount(kMax);
    EXPECT_EQ(w.manager().coinsPicked(), kMax);
    w.manager().OnLevelComplete();
    EXPECT_EQ(w.Pref(keys::Cash), kMax);
    EXPECT_EQ(w.TextAt("/Canvas/Dialogs/Complete/Total"), std::to_string(kMax));
}

// Next pressed as soon as the dialog shows, before the completion slows the world behind it:
// the load keeps its 2 s + 5 s instead of running at a quarter of the speed.
TEST(GunLevelCompletionTest, NextBeforeTheWorldSlowsDownStillLoadsOnTime) {
    GunLevelWorld w(TenLevels());
    ASSERT_TRUE(w.Load());
    w.manager().OnLevelComplete();
    w.hw().RunFor(2.1);
    ASSERT_TRUE(w.Active("/Canvas/Dialogs/Complete"));
    w.Press("/Canvas/Dialogs/Complete/Next");
    w.hw().RunFor(0.5);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    w.hw().RunFor(6.6);
    EXPECT_EQ(w.manager().LevelNumber, 1);
    EXPECT_EQ(w.ActiveLevel(), 1);
}

// ---- the countdown ----

TEST(GunLevelTimerTest, ShowsMinutesAndSecondsLeftAndStartsTheAlarmOnce) {
    GunLevelOptions o;
    o.levels = {{"Hurry", 75.125f}};
    GunLevelWorld w(o);
    // Frames of 1/8 s: the counter field gains 12.5 a frame, which shows as 13.
    ASSERT_TRUE(w.Load(0.125));
    EXPECT_TRUE(w.Active("/Canvas/HUD/TimeUi"));
    EXPECT_EQ(w.TextAt("/Canvas/HUD/TimeUi/Timer"), "01:15:13");
    EXPECT_FALSE(w.Active("/Canvas/HUD/Alarm"));

    w.hw().RunFor(65.5, 0.125);  // 9.5 s left
    EXPECT_EQ(w.TextAt("/Canvas/HUD/TimeUi/Timer").substr(0, 5), "00:09");
    EXPECT_TRUE(w.Active("/Canvas/HUD/Alarm"));
    Animator* animator = w.hw().Get<Animator>("/Canvas/HUD/TimeUi/Timer");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Timer Txt Anim"));
    EXPECT_EQ(w.hw().errors(), "");
}

TEST(GunLevelTimerTest, TimeoutFailsOnceWithTheTimeOverTitle) {
    GunLevelOptions o;
    o.levels = {{"Hurry", 1}};
    GunLevelWorld w(o);
    ASSERT_TRUE(w.Load());
    w.hw().RunFor(1.1);
    gameManager& m = w.manager();
    EXPECT_EQ(m.gameStatus, GameStatus::GameOver);
    EXPECT_FALSE(w.Active("/Canvas/HUD/Alarm"));
    const std::string shown = w.TextAt("/Canvas/HUD/TimeUi/Timer");
    w.hw().RunFor(1.25);
    EXPECT_TRUE(w.Active("/Canvas/Dialogs/Failed"));
    EXPECT_TRUE(m.isGameOver());
    Image* title = w.hw().Get<Image>("/Canvas/Dialogs/Failed/Title");
    EXPECT_EQ(title->sprite.get(), w.hw().assets().Get<Sprite>("gunleveltest/TimeOver"));
    EXPECT_EQ(w.TextAt("/Canvas/HUD/TimeUi/Timer"), shown);  // the display keeps its last value
    EXPECT_EQ(w.hw().log().Count(GunLevelWorld::kInterstitial), 1u);
    EXPECT_EQ(w.hw().vibrations(), 0);  // no sound manager: no vibration
}

// The last frame of a countdown usually takes it below zero; the display stops at zero
// instead of wrapping to a negative minute.
TEST(GunLevelTimerTest, TheLastValueShownAtATimeoutIsZero) {
    GunLevelOptions o;
    o.levels = {{"Hurry", 1}};
    GunLevelWorld w(o);
    ASSERT_TRUE(w.Load(0.03));
    w.hw().RunFor(1.2, 0.03);
    ASSERT_LT(w.manager().gameTime, 0);
    EXPECT_EQ(w.TextAt("/Canvas/HUD/TimeUi/Timer").substr(0, 6), "00:00:");
}

TEST(GunLevelTimerTest, OtherFailsKeepTheDialogTitle) {
    GunLevelWorld w(TenLevels(30));
    ASSERT_TRUE(w.Load());
    w.manager().OnLevelFail();
    w.manager().Pause();  // ignored while the fail runs
    w.hw().RunFor(1.25);
    EXPECT_TRUE(w.Active("/Canvas/Dialogs/Failed"));
    EXPECT_FALSE(w.Active("/Canvas/Dialogs/Pause"));
    EXPECT_EQ(w.manager().gameStatus, GameStatus::GameOver);
    EXPECT_EQ(w.hw().Get<Image>("/Canvas/Dialogs/Failed/Title")->sprite.get(), nullptr);
}

TEST(GunLevelTimerTest, ALevelWithoutATimeLimitNeverShowsOrRunsTheTimer) {
    GunLevelWorld w(TenLevels(0));
    ASSERT_TRUE(w.Load());
    w.hw().RunFor(30, 0.5);
    EXPECT_FALSE(w.Active("/Canvas/HUD/TimeUi"));
    EXPECT_EQ(w.manager().gameStatus, GameStatus::GamePlaying);
}

TEST(GunLevelTimerTest, PauseFreezesTheCountdown) {
    GunLevelWorld w(TenLevels(20));
    ASSERT_TRUE(w.Load());
    w.hw().RunFor(5, 0.25);
    const float left = w.manager().gameTime;
    w.Press("/Canvas/HUD/Pause");
    EXPECT_EQ(w.manager().gameStatus, GameStatus::Pause);
    EXPECT_TRUE(w.Active("/Canvas/Dialogs/Pause"));
    EXPECT_FALSE(w.Active("/Canvas/HUD"));
    w.manager().Pause();  // a second pause (its button is hidden now) is ignored
    EXPECT_EQ(w.Interstitials(), 1u);
    w.hw().RunFor(30, 0.25);
    EXPECT_FLOAT_EQ(w.manager().gameTime, left);
    w.Press("/Canvas/Dialogs/Pause/Resume");
    EXPECT_FALSE(w.Active("/Canvas/Dialogs/Pause"));
    w.hw().RunFor(1, 0.25);
    EXPECT_FLOAT_EQ(w.manager().gameTime, left - 1);
}

TEST(GunLevelTimerTest, CompletionWithTimeLeftNeverTimesOut) {
    GunLevelWorld w(TenLevels(12));
    ASSERT_TRUE(w.Load());
    w.hw().RunFor(4, 0.25);  // 8 s left: the alarm is on
    ASSERT_TRUE(w.Active("/Canvas/HUD/Alarm"));
    w.manager().OnLevelComplete();
    w.hw().RunFor(20, 0.25);
    EXPECT_EQ(w.manager().gameStatus, GameStatus::LevelComplete);
    EXPECT_FALSE(w.Active("/Canvas/HUD/Alarm"));
    EXPECT_FALSE(w.Active("/Canvas/Dialogs/Failed"));
}

// ---- the revive offer ----

TEST(GunLevelReviveTest, TheCountdownFailsTheLevelWhenItReachesZero) {
    GunLevelWorld w(TenLevels());
    ASSERT_TRUE(w.Load());
    gameManager& m = w.manager();
    m.OnRevivePopup();
    w.hw().RunFor(0.9);
    EXPECT_FALSE(w.Active("/Canvas/Dialogs/Revive"));
    while (!w.Active("/Canvas/Dialogs/Revive"))
        w.hw().Step(0.02);
    EXPECT_EQ(m.gameStatus, GameStatus::GamePlaying);
    // One 0.02 s physics step a frame from here: the shown value reaches 0 once 0.5 s or
    // less remain, on step 475 (0.49996 in float steps).
    const std::string countdown = "/Canvas/Dialogs/Revive/Countdown";
    int steps = 0;
    while (w.Active(countdown) && steps < 600) {
        w.hw().Step(0.02);
        ++steps;
        if (steps == 75) {
            EXPECT_EQ(w.TextAt(countdown), "8");  // 8.5 left, and a hair
        }
    }
    EXPECT_EQ(steps, 475);
    EXPECT_EQ(m.gameStatus, GameStatus::GameOver);
    EXPECT_EQ(w.TextAt(countdown), "0");
}

TEST(GunLevelReviveTest, NeverCountsDownOnceRevivedAndShowsHalvesRoundedToEven) {
    GunLevelWorld w(TenLevels());
    ASSERT_TRUE(w.Load());
    w.manager().Revived = true;
    w.manager().OnRevivePopup();
    w.hw().RunFor(30);
    EXPECT_TRUE(w.Active("/Canvas/Dialogs/Revive/Countdown"));
    EXPECT_EQ(w.TextAt("/Canvas/Dialogs/Revive/Countdown"), "10");
    EXPECT_EQ(w.manager().gameStatus, GameStatus::GamePlaying);
    // The shown value rounds halves to even.
    ReviveTimer* timer = w.hw().Get<ReviveTimer>("/Canvas/Dialogs/Revive/Countdown");
    for (auto [left, shown] : {std::pair{2.5f, "2"}, std::pair{3.5f, "4"}, std::pair{0.5f, "0"}}) {
        timer->ReviveTime = left;
        w.hw().Step(0.02);
        EXPECT_EQ(w.TextAt("/Canvas/Dialogs/Revive/Countdown"), shown) << left;
    }
    // Reaching 0 this way still fails the level, once.
    EXPECT_EQ(w.manager().gameStatus, GameStatus::GameOver);
}

// The revive offer keeps the level playing, so the pause button still works over it: the
// countdown stands still while paused and, resumed, runs out and fails the level.
TEST(GunLevelReviveTest, PauseFreezesTheCountdownAndResumeLetsItRunOut) {
    GunLevelWorld w(TenLevels());
    ASSERT_TRUE(w.Load());
    gameManager& m = w.manager();
    m.OnRevivePopup();
    w.hw().RunFor(3);
    const std::string countdown = "/Canvas/Dialogs/Revive/Countdown";
    ASSERT_EQ(w.TextAt(countdown), "8");
    m.Pause();  // its button is hidden behind the offer: called directly
    EXPECT_EQ(m.gameStatus, GameStatus::Pause);
    w.hw().RunFor(30);
    EXPECT_EQ(w.TextAt(countdown), "8");
    EXPECT_TRUE(w.Active(countdown));
    m.Resume();
    w.hw().RunFor(8.5);
    EXPECT_EQ(m.gameStatus, GameStatus::GameOver);
    w.hw().RunFor(1.25);
    EXPECT_TRUE(w.Active("/Canvas/Dialogs/Failed"));
    EXPECT_EQ(w.hw().errors(), "");
}

// The manager destroyed while its completion routine waits: the routine ends with it and
// writes no progress.
TEST(GunLevelCompletionTest, TheManagerDestroyedMidRoutineEndsIt) {
    GunLevelWorld w(TenLevels());
    ASSERT_TRUE(w.Load());
    w.manager().OnLevelComplete();
    w.hw().RunFor(1);
    w.hw().world().Destroy(&w.manager().gameObject());
    w.hw().RunFor(3);
    EXPECT_FALSE(gameManager::instance);
    EXPECT_EQ(w.Pref(keys::Level_Number), 1);
    EXPECT_FALSE(w.Active("/Canvas/Dialogs/Complete"));
    EXPECT_EQ(w.hw().errors(), "");
}

// ---- the rewarded-video offer ----

enum class Ended { Timeout, FailTrigger, ReviveOffer };

struct ContinueCase {
    const char* label;
    Ended ended;
};

// A video watched to the end continues the level however it ended, and the level then plays
// on: after a timeout with a time of its own (RewardedTime) before the countdown can end it
// again, once; from the revive offer with that dialog closed and its countdown stopped.
TEST(GunLevelOfferTest, TheRewardContinuesTheLevelAndItStaysOn) {
    const ContinueCase cases[] = {
        {"timeout", Ended::Timeout},
        {"fail trigger", Ended::FailTrigger},
        {"revive offer", Ended::ReviveOffer},
    };
    for (const ContinueCase& c : cases) {
        SCOPED_TRACE(c.label);
        GunLevelWorld w(TenLevels(5));
        ASSERT_TRUE(w.Load());
        gameManager& m = w.manager();
        m.RewardedTime = 12;
        switch (c.ended) {
            case Ended::Timeout:
                w.hw().RunFor(6.5);
                break;
            case Ended::FailTrigger:
                m.OnLevelFail();
                w.hw().RunFor(1.5);
                break;
            case Ended::ReviveOffer:
                m.OnRevivePopup();
                w.hw().RunFor(1.1);
                ASSERT_TRUE(w.Active("/Canvas/Dialogs/Revive"));
                break;
        }
        m.WatchVideo();
        EXPECT_TRUE(w.Active("/Canvas/Dialogs/PermissionForAd"));
        EXPECT_FLOAT_EQ(Time::timeScale(), 0);
        m.RewardSuccessfull();
        EXPECT_EQ(m.gameStatus, GameStatus::GamePlaying);
        EXPECT_FALSE(m.isGameOver());
        EXPECT_TRUE(m.Revived);
        for (const char* closed : {"/Canvas/Dialogs/Failed", "/Canvas/Dialogs/Revive", "/Canvas/Dialogs/PermissionForAd"})
            EXPECT_FALSE(w.Active(closed)) << closed;
        EXPECT_TRUE(w.Active("/Canvas/HUD"));
        EXPECT_TRUE(w.Active("/Canvas/Dialogs/Rewarded"));
        EXPECT_EQ(w.Pref(keys::InfiniteBullets), 1);
        EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
        EXPECT_FLOAT_EQ(Time::timeScale(), 1);
        GameObject* watch = w.Find("/Canvas/Dialogs/Failed/WatchVideo");
        EXPECT_FALSE(watch->activeSelf());
        w.hw().Step(0.02);
        EXPECT_TRUE(watch->activeSelf());

        // Whatever time was left, or the continue's own after a timeout, plays out.
        const float left = c.ended == Ended::Timeout ? 12 : m.gameTime;
        if (c.ended == Ended::Timeout) {
            EXPECT_NEAR(m.gameTime, 12 - 0.02, 1e-4);
        }
        w.hw().RunFor(left - 0.5);
        EXPECT_EQ(m.gameStatus, GameStatus::GamePlaying);
        w.hw().RunFor(1);
        EXPECT_EQ(m.gameStatus, GameStatus::GameOver);
        EXPECT_EQ(w.hw().errors(), "");
    }
}

// With no video anywhere the yes is answered: the no-connection notice over the still open
// question, the game standing still until its OK; the no button then leads back to the fail
// dialog at full speed.
TEST(GunLevelOfferTest, WithNoVideoTheYesShowsTheNoticeOnce) {
    GunLevelWorld w(TenLevels());
    ASSERT_TRUE(w.Load());
    gameManager& m = w.manager();
    m.OnLevelFail();
    w.hw().RunFor(1.5);
    m.WatchVideo();
    w.Press("/Canvas/Dialogs/PermissionForAd/Yes");
    w.hw().RunFor(2);
    EXPECT_TRUE(w.Active("/Canvas/Dialogs/CheckInternet"));
    EXPECT_TRUE(w.Active("/Canvas/Dialogs/PermissionForAd"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    w.Press("/Canvas/Dialogs/CheckInternet/OK");
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    w.Press("/Canvas/Dialogs/PermissionForAd/No");
    EXPECT_FALSE(w.Active("/Canvas/Dialogs/PermissionForAd"));
    EXPECT_TRUE(w.Active("/Canvas/Dialogs/Failed"));
    EXPECT_EQ(m.gameStatus, GameStatus::GameOver);
    EXPECT_EQ(w.Pref(keys::InfiniteBullets), 0);
    EXPECT_EQ(w.hw().errors(), "");
}

}  // namespace
}  // namespace ff::game
