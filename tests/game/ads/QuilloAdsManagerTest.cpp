#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Button.h"
#include "tests/game/ads/AdsFixture.h"

namespace ff::game {
namespace {

using test::AdsWorld;
using test::Calls;

// The second network alone: the hub's formats switched off, so only its ads are on screen.
test::AdsWorldOptions SecondOnly(ads::FillProfile profile = ads::FillProfile::Fill) {
    test::Fields off;
    for (const char* flag : {"bannerUsed", "customBannerUsed", "intersitialUsed", "rewardedAdUsed",
                             "rewardedInterstitialUsed", "appOpenAdUsed", "nativeAdUsed"})
        off[flag] = "false";
    return {.hub = off, .profile = profile};
}

TEST(QuilloAdsManager, StartsInTestModeAndPreloadsItsThreePlacements) {
    AdsWorld w(SecondOnly());
    ASSERT_TRUE(w.Start()) << w.hw().errors();
    QuilloAdsManager& m = w.second();
    EXPECT_TRUE(w.quillo().testMode());
    EXPECT_EQ(w.quillo().gameId(), "test-game");
    EXPECT_EQ(m._gameId, "test-game");
    EXPECT_EQ(w.Logged("Quillo Ads initialization complete."), 1u);
    for (const char* line : {"Banner loaded", "Ad Loaded: Interstitial_Android", "Ad Loaded: Rewarded_Android"})
        EXPECT_EQ(w.Logged(line), 1u) << line;
    EXPECT_TRUE(w.quillo().banner().isLoaded());
    EXPECT_FALSE(w.quillo().banner().visible()) << "no part of the game shows it";
}

// iOS takes its own interstitial placement; the banner, the rewarded video and the game id
// stay those of Android on every platform.
TEST(QuilloAdsManager, ThePlacementsInUseFollowThePlatform) {
    for (RuntimePlatform platform : {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer}) {
        AdsWorld w(SecondOnly());
        w.world().app().SetPlatform(platform);
        ASSERT_TRUE(w.Start());
        const bool ios = platform == RuntimePlatform::IPhonePlayer;
        EXPECT_EQ(w.second()._interstitialAdUnitId, ios ? "Interstitial_iOS" : "Interstitial_Android");
        EXPECT_EQ(w.second()._bannerAdUnitId, "Banner_Android");
        EXPECT_EQ(w.second()._rewardedAdUnitId, "Rewarded_Android");
    }
}

TEST(QuilloAdsManager, AFailedStartIsLoggedAndLoadsNothing) {
    AdsWorld w({.secondFields = {{"_androidGameId", R"("")"}}});
    ASSERT_TRUE(w.Start());
    EXPECT_EQ(w.Logged("Quillo Ads Initialization Failed: InvalidArgument - the game id is empty"), 1u);
    EXPECT_EQ(w.quillo().LoadsOf("Interstitial_Android"), 0);
    w.second().ShowInterstitial();
    w.hw().Step();
    EXPECT_EQ(w.Logged("Error showing Ad Unit Interstitial_Android: NotInitialized - the network is not initialised"),
              1u);
}

struct ClockCase {
    const char* label;
    float before;  // the time scale when the ad starts
    bool rewarded;
    bool toTheEnd;
    int success;
};

// The game stands still while the ad is on screen and gets back the clock it had when the ad
// started: from play, from the pause dialog, from the slowed completion. Only a rewarded video
// watched to its end calls the success callback.
TEST(QuilloAdsManager, AnAdStopsTheGameAndGivesBackItsClock) {
    const ClockCase cases[] = {
        {"rewarded to the end", 1, true, true, 1},
        {"rewarded skipped", 1, true, false, 0},
        {"interstitial from the pause dialog", 0, false, true, 0},
        {"interstitial behind the completion", 0.25f, false, false, 0},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.label);
        AdsWorld w(SecondOnly());
        ASSERT_TRUE(w.Start());
        Time::SetTimeScale(c.before);
        Calls success, fail;
        if (c.rewarded) {
            w.second().ShowRewardedAd(success.callback(), fail.callback());
        } else {
            w.second().ShowInterstitial();
        }
        w.hw().Step();
        EXPECT_EQ(w.timeScale(), 0);
        if (c.toTheEnd) {
            w.hw().RunFor(quillo::QuilloAds::kRewardedSeconds + 0.1);
        } else {
            w.CloseAd();
            w.hw().Step();
        }
        EXPECT_FALSE(w.adOnScreen());
        EXPECT_EQ(w.timeScale(), c.before);
        EXPECT_EQ(success.n, c.success);
        EXPECT_EQ(fail.n, 0);
        EXPECT_EQ(w.Logged("Quillo Ads Ad Completed"), static_cast<std::size_t>(c.success));
    }
}

// The next interstitial starts loading when the current one starts showing.
TEST(QuilloAdsManager, TheNextAdLoadsAtShowStart) {
    AdsWorld w(SecondOnly());
    ASSERT_TRUE(w.Start());
    ASSERT_EQ(w.quillo().LoadsOf("Interstitial_Android"), 1);
    w.second().ShowInterstitial();
    w.hw().Step();
    EXPECT_TRUE(w.adOnScreen());
    EXPECT_EQ(w.quillo().LoadsOf("Interstitial_Android"), 2);
    w.CloseAd();
    EXPECT_EQ(w.quillo().LoadsOf("Interstitial_Android"), 2);
}

// Nothing ready: one show-failure line and nothing else.
TEST(QuilloAdsManager, AShowWithNothingReadyIsOneLogLine) {
    AdsWorld w(SecondOnly(ads::FillProfile::NoFill));
    ASSERT_TRUE(w.Start());
    const std::size_t lines = w.hw().log().entries().size();
    w.second().ShowInterstitial();
    w.hw().RunFor(1);
    EXPECT_EQ(w.hw().log().entries().size(), lines + 1);
    EXPECT_EQ(w.Logged("Error showing Ad Unit Interstitial_Android: NotReady - placement 'Interstitial_Android' is not ready"),
              1u);
    EXPECT_EQ(w.timeScale(), 1);
}

struct FailCase {
    const char* label;
    ads::FillProfile interstitial, rewarded;  // how the first loads answer
    double requestAt;                         // real seconds into the scene
    bool watched;                             // the request is answered by a video watched to its end
    int fail, unavailable;
};

// A rewarded request is answered once: a video watched, or, with none ready, the "no video"
// callback at the show's failure. A failed interstitial load never runs the fail callback,
// nor does a failure long after the request was answered.
TEST(QuilloAdsManager, ARewardedRequestIsAnsweredOnceAndOnlyByTheRewardedPlacement) {
    const FailCase cases[] = {
        {"the rewarded load fails while the request waits", ads::FillProfile::Fill, ads::FillProfile::NoFill, 0.35,
         false, 0, 1},
        {"an interstitial load fails while it waits", ads::FillProfile::NoFill, ads::FillProfile::Slow, 0.35, false, 0,
         1},
        {"the request was answered before", ads::FillProfile::Fill, ads::FillProfile::Fill, 1, true, 0, 0},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.label);
        AdsWorld w(SecondOnly());
        w.sim().SetUnitProfile("Interstitial_Android", c.interstitial);
        w.sim().SetUnitProfile("Rewarded_Android", c.rewarded);
        ASSERT_TRUE(w.hw().Load(AdsWorld::kScene));
        w.hw().RunFor(c.requestAt);
        Calls success, fail, unavailable;
        w.second().ShowRewardedAd(success.callback(), fail.callback(), unavailable.callback());
        w.hw().RunFor(c.watched ? quillo::QuilloAds::kRewardedSeconds + 0.1 : 4);
        EXPECT_EQ(success.n, c.watched ? 1 : 0);
        EXPECT_EQ(fail.n, c.fail);
        EXPECT_EQ(unavailable.n, c.unavailable);
        // Any later failure of the rewarded placement leaves the callbacks alone.
        w.sim().SetUnitProfile("Rewarded_Android", ads::FillProfile::NoFill);
        w.second().LoadRewardedAd();
        w.hw().RunFor(1);
        EXPECT_EQ(fail.n, c.fail);
        EXPECT_EQ(unavailable.n, c.unavailable);
    }
}

struct ShowFailCase {
    const char* label;
    bool ready;          // the rewarded placement loaded
    bool unavailableCb;  // the request gives a "no video" callback
    int fail, unavailable;
};

// A show that fails answers the waiting rewarded request: "no video" when nothing was ready
// (the fail callback where the request gave none), fail when a ready video would not play.
TEST(QuilloAdsManager, AFailedRewardedShowAnswersTheRequest) {
    const ShowFailCase cases[] = {
        {"nothing ready", false, true, 0, 1},
        {"nothing ready, no such callback", false, false, 1, 0},
        {"the video would not play", true, true, 1, 0},
    };
    for (const ShowFailCase& c : cases) {
        SCOPED_TRACE(c.label);
        AdsWorld w(SecondOnly(c.ready ? ads::FillProfile::Fill : ads::FillProfile::NoFill));
        ASSERT_TRUE(w.Start());
        // Another ad on screen makes the ready video fail to show.
        if (c.ready) w.second().ShowInterstitial();
        w.hw().Step();
        Calls success, fail, unavailable;
        w.second().ShowRewardedAd(success.callback(), fail.callback(),
                                  c.unavailableCb ? unavailable.callback() : AdCallback{});
        w.hw().RunFor(1);
        EXPECT_EQ(success.n, 0);
        EXPECT_EQ(fail.n, c.fail);
        EXPECT_EQ(unavailable.n, c.unavailable);
        EXPECT_FALSE(w.second().rewardPending());
    }
}

}  // namespace
}  // namespace ff::game
