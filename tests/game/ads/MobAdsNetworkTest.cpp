#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/ads/RewardScreens.h"
#include "tests/game/ads/AdsFixture.h"

namespace ff::game {
namespace {

using test::AdsWorld;
using test::AdsWorldOptions;
using test::Calls;

// ---- start-up ----

TEST(MobAdsNetworkStart, StartsTheNetworkAndPreloadsEveryFormatSwitchedOn) {
    AdsWorld w;
    ASSERT_TRUE(w.Start()) << w.hw().errors();
    EXPECT_TRUE(w.hub().initialized);
    EXPECT_EQ(w.Logged("Package Name IS :com.fangforge.test"), 1u);
    mobads::MobAds& sdk = w.primary();
    EXPECT_EQ(sdk.initializeCalls(), 1);
    EXPECT_TRUE(sdk.iosAppPauseOnBackground());
    EXPECT_EQ(sdk.LoadsOf("banner"), 2);  // the standard and the custom one
    EXPECT_EQ(sdk.LoadsOf("interstitial", "unit-a"), 1);
    EXPECT_EQ(sdk.LoadsOf("rewarded video"), 1);
    EXPECT_EQ(sdk.LoadsOf("rewarded interstitial"), 1);
    EXPECT_EQ(sdk.LoadsOf("app-open ad"), 1);
    EXPECT_EQ(sdk.LoadsOf("native loader"), 1);
    EXPECT_TRUE(w.hub().bannerView->visible());
    EXPECT_TRUE(w.hub().customBannerView->visible());
    EXPECT_EQ(w.hw().errors(), "");
    // Asked again once started, it does nothing.
    w.hub().InitializeAds();
    w.hw().RunFor(1);
    EXPECT_EQ(sdk.initializeCalls(), 1);
}

TEST(MobAdsNetworkStart, WithEveryFormatSwitchedOffNothingLoads) {
    test::Fields off;
    for (const char* flag : {"bannerUsed", "customBannerUsed", "intersitialUsed", "rewardedAdUsed",
                             "rewardedInterstitialUsed", "appOpenAdUsed", "nativeAdUsed"})
        off[flag] = "false";
    AdsWorld w({.hub = off});
    ASSERT_TRUE(w.Start()) << w.hw().errors();
    EXPECT_TRUE(w.hub().initialized);
    EXPECT_TRUE(w.primary().loads().empty());
}

// Offline, one retry is pending at a time and comes every 5 s of real time, also while the
// game stands at time scale 0; once the network is back, the next retry starts the network.
TEST(MobAdsNetworkStart, OfflineItRetriesEveryFiveRealSecondsOneRetryAtATime) {
    AdsWorld w({.reachable = false});
    ASSERT_TRUE(w.hw().Load(AdsWorld::kScene)) << w.hw().errors();
    Time::SetTimeScale(0);
    w.hub().InitializeAds();
    w.hub().InitializeAds();
    EXPECT_TRUE(w.hub().initializedCalled);
    w.hw().RunFor(7);
    EXPECT_EQ(w.primary().initializeCalls(), 0);
    w.hw().SetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    w.hw().RunFor(2.9);  // the retry due at 10 s of real time
    EXPECT_EQ(w.primary().initializeCalls(), 0);
    w.hw().RunFor(0.2);
    EXPECT_EQ(w.primary().initializeCalls(), 1) << "one retry, not one per InitializeAds call";
    EXPECT_FALSE(w.hub().initializedCalled);
    w.hw().RunFor(12);
    EXPECT_EQ(w.primary().initializeCalls(), 1);
    EXPECT_TRUE(w.hub().initialized);
}

// A later scene with a hub of its own: that one goes at once, the first keeps its ads.
TEST(MobAdsNetworkStart, ASecondHubDestroysItselfAndTheFirstKeepsItsAds) {
    AdsWorld w;
    ASSERT_TRUE(w.Start());
    MobAdsNetwork* first = &w.hub();
    mobads::MobBanner* banner = first->bannerView.get();
    ASSERT_TRUE(first->interstitial->IsLoaded());
    w.hw().AddScene("AdsTestAgain", AdsWorld::SceneJson({}));
    ASSERT_TRUE(w.hw().Load("AdsTestAgain"));
    w.hw().RunFor(1);
    EXPECT_EQ(MobAdsNetwork::instance.get(), first);
    EXPECT_EQ(w.world().FindObjectsOfType<MobAdsNetwork>().size(), 1u);
    EXPECT_EQ(first->bannerView.get(), banner);
    EXPECT_TRUE(banner->visible());
    EXPECT_TRUE(first->interstitial->IsLoaded());
    EXPECT_EQ(w.primary().initializeCalls(), 1);
}

// Two scenes in a row that both carry a hub: the first hub stays, the second is gone before
// it takes part in a frame.
TEST(MobAdsNetworkTest, TheFirstHubSurvivesSceneLoadsAndALaterOneDestroysItself) {
    HeadlessWorld w;
    w.AddScene("WithHub", R"({"objects": [{"name": "Ads", "components": [{"type": "MobAdsNetwork",
        "fields": {"PackageName": "com.fangforge.test", "nativeAdUsed": false}}]}]})");
    ASSERT_TRUE(w.Load("WithHub")) << w.errors();
    MobAdsNetwork* first = MobAdsNetwork::instance.get();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(w.Load("WithHub")) << w.errors();
    EXPECT_EQ(MobAdsNetwork::instance.get(), first);
    EXPECT_EQ(w.world().FindObjectsOfType<MobAdsNetwork>(true).size(), 1u);
    EXPECT_EQ(first->gameObject().scene(), &w.world().persistentScene());
    EXPECT_EQ(w.errors(), "");
}

// ---- banners ----

TEST(MobAdsNetworkBanner, AShowBeforeTheStartIsKeptAndAHideWhileLoadingWins) {
    AdsWorld w({.hub = {{"customBannerUsed", "false"}}});
    ASSERT_TRUE(w.hw().Load(AdsWorld::kScene));
    w.hub().HideBanner();
    w.hub().ShowBanner();  // before the network started: only noted
    EXPECT_EQ(w.hub().statusOfBanner, BannerStatus::Show);
    EXPECT_FALSE(w.hub().bannerView);
    w.hw().RunFor(0.3);  // started, the banner loading
    ASSERT_TRUE(w.hub().bannerView);
    w.hub().HideBanner();
    w.hw().RunFor(1);
    EXPECT_FALSE(w.hub().bannerView->visible());
    EXPECT_EQ(w.Logged("HandleAdLoaded event received"), 1u);
    w.hub().ShowBanner();
    EXPECT_TRUE(w.hub().bannerView->visible());
}

// bannerUsed gates only the request at the start: a later ShowBanner requests one.
TEST(MobAdsNetworkBanner, ShowBannerRequestsOneWhenNoneIsHeld) {
    AdsWorld w({.hub = {{"bannerUsed", "false"}}});
    ASSERT_TRUE(w.Start());
    EXPECT_FALSE(w.hub().bannerView);
    w.hub().ShowBanner();
    w.hw().RunFor(1);
    ASSERT_TRUE(w.hub().bannerView);
    EXPECT_TRUE(w.hub().bannerView->visible());
    EXPECT_EQ(w.hub().bannerView->position(), mobads::AdPosition::Top);
    EXPECT_EQ(w.hub().customBannerView->position(), mobads::AdPosition::BottomLeft);
    EXPECT_EQ(w.hub().customBannerView->size().height, mobads::AdSize::MediumRectangle().height);
}

// ---- interstitials ----

struct RotationCase {
    const char* label;
    std::vector<std::string> ids;
    std::vector<std::string> noFill;  // units that never fill
    int showRequests;                 // ShowInterstitial calls after the first load failed or filled
    std::vector<std::string> loaded;  // units loaded, in order, the first load included
    int counterAfter;
};

TEST(MobAdsNetworkInterstitial, FailedLoadsWalkTheListOfUnits) {
    const RotationCase cases[] = {
        {"two units fail: back to the first", {"a", "b"}, {"a", "b"}, 2, {"a", "b", "a"}, 1},
        {"the fourth unit is never loaded", {"a", "b", "c", "d"}, {"a", "b", "c", "d"}, 4,
         {"a", "b", "c", "a", "b"}, 2},
        {"a fall-back that fills sends the next load to the first", {"a", "b"}, {"a"}, 2, {"a", "b", "a"}, 1},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::string ids;
        for (const std::string& id : c.ids)
            ids += (ids.empty() ? "\"" : ", \"") + id + "\"";
        AdsWorld w({.second = false, .hub = {{"InterstitialIds", "[" + ids + "]"}}});
        for (const std::string& unit : c.noFill)
            w.sim().SetUnitProfile(unit, ads::FillProfile::NoFill);
        ASSERT_TRUE(w.Start());
        for (int i = 0; i < c.showRequests; ++i) {
            w.hub().ShowInterstitial();
            w.hw().RunFor(1);
            if (w.adOnScreen()) w.CloseAd();  // the filled fall-back shows; its close loads again
            w.hw().RunFor(1);
        }
        std::vector<std::string> loaded;
        for (const auto& r : w.primary().loads())
            if (r.format == "interstitial") loaded.push_back(r.unitId);
        EXPECT_EQ(loaded, c.loaded);
        EXPECT_EQ(w.hub().interstitialCounter, c.counterAfter);
    }
}

// Nothing ready: the primary reloads (online and started only) and the second network is
// asked to show its own, in the same call.
TEST(MobAdsNetworkInterstitial, WithNothingReadyTheSecondNetworkIsAsked) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        AdsWorld w;
        for (const char* unit : {"unit-a", "unit-b", "unit-c"})
            w.sim().SetUnitProfile(unit, ads::FillProfile::NoFill);
        ASSERT_TRUE(w.Start());
        if (!online) w.hw().SetReachability(NetworkReachability::NotReachable);
        const int before = w.primary().LoadsOf("interstitial");
        w.hub().ShowInterstitial();
        EXPECT_EQ(w.primary().LoadsOf("interstitial"), before + (online ? 1 : 0));
        EXPECT_TRUE(w.adOnScreen()) << "the second network's interstitial";
        w.hw().Step();
        EXPECT_EQ(w.timeScale(), 0);
    }
}

// ---- rewarded videos ----

enum class Outcome { WatchedToTheEnd, ClosedEarly, AnotherAdOnScreen };

struct RewardCase {
    const char* label;
    Outcome outcome;
    int success, fail;
};

TEST(MobAdsNetworkRewarded, TheScreensCallbacksFollowTheVideo) {
    const RewardCase cases[] = {
        {"to the end", Outcome::WatchedToTheEnd, 1, 0},
        {"closed early", Outcome::ClosedEarly, 0, 0},
        {"cannot show", Outcome::AnotherAdOnScreen, 0, 1},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.label);
        AdsWorld w({.second = false});
        ASSERT_TRUE(w.Start());
        if (c.outcome == Outcome::AnotherAdOnScreen) w.hub().ShowInterstitial();
        Calls success, fail;
        w.hub().ShowRewardedAd(success.callback(), fail.callback());
        w.hw().Step();
        if (c.outcome == Outcome::ClosedEarly) w.CloseAd();
        w.hw().RunFor(mobads::MobRewardedVideo::kSeconds + 0.5);
        EXPECT_EQ(success.n, c.success);
        EXPECT_EQ(fail.n, c.fail);
        if (c.outcome != Outcome::AnotherAdOnScreen) {
            EXPECT_EQ(w.primary().LoadsOf("rewarded video"), 2) << "a new one loads when it closes";
            EXPECT_EQ(w.Logged("RewardedAdClosed event received"), 1u);
        }
    }
}

// Screens with the two reward operations, under names of their own.
class RewardProbe : public Behaviour {
    FF_CLASS(RewardProbe, Behaviour)
public:
    int success = 0, fail = 0;
    void RewardSuccessfull() { ++success; }
    void RewardFailed() { ++fail; }
};
FF_REGISTER(RewardProbe) {
    t.FF_OP(RewardSuccessfull).FF_OP(RewardFailed);
}
class RewardTestScreen : public RewardProbe {
    FF_CLASS(RewardTestScreen, RewardProbe)
};
FF_REGISTER(RewardTestScreen) {}
class OtherRewardTestScreen : public RewardProbe {
    FF_CLASS(OtherRewardTestScreen, RewardProbe)
};
FF_REGISTER(OtherRewardTestScreen) {}

// The hand-over finds the first screen of the list that lives, whatever the scene's order,
// and its callbacks do nothing once that screen has gone.
TEST(MobAdsNetworkRewarded, TheHandOverFindsTheFirstLiveScreenOfTheList) {
    AdsWorld w({.moreObjects = R"({"name": "Other", "components": [{"type": "OtherRewardTestScreen"}]},
        {"name": "Screen", "components": [{"type": "RewardTestScreen"}]})"});
    ASSERT_TRUE(w.Start());
    const std::array<const char*, 3> order{"NotInThisProgram", "RewardTestScreen", "OtherRewardTestScreen"};
    std::optional<RewardScreen> found = FindRewardScreen(w.world(), order);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->className, "RewardTestScreen");
    auto* screen = w.hw().Get<RewardTestScreen>("/Screen");
    found->success();
    found->fail();
    EXPECT_EQ(screen->success, 1);
    EXPECT_EQ(screen->fail, 1);
    w.world().Destroy(&screen->gameObject());
    w.hw().Step();
    found->success();  // gone: nothing happens
    EXPECT_EQ(w.hw().errors(), "");
    EXPECT_EQ(std::string(kRewardScreens.back()), "SaberGameManager");
}

struct NoVideoCase {
    const char* label;
    bool second;         // the second network's manager is there
    bool unavailableCb;  // the request gives a "no video" callback
    int fail, unavailable;
};

// Neither network has a video and no offering screen is found: nothing shows, yet the request
// is answered once, by its own "no video" callback or else its fail callback, so the yes that
// asked is never dead. A failed primary video is replaced for the next request.
TEST(MobAdsNetworkRewarded, WithNoVideoAnywhereTheRequestIsAnsweredOnce) {
    const NoVideoCase cases[] = {
        {"the second network has none", true, false, 1, 0},
        {"the second network has none, a no-video callback", true, true, 0, 1},
        {"no second network", false, true, 0, 1},
    };
    for (const NoVideoCase& c : cases) {
        SCOPED_TRACE(c.label);
        AdsWorld w({.second = c.second, .profile = ads::FillProfile::NoFill});
        ASSERT_TRUE(w.Start());
        Calls success, fail, unavailable;
        w.hub().ShowRewardedAd(success.callback(), fail.callback(),
                               c.unavailableCb ? unavailable.callback() : AdCallback{});
        w.hw().RunFor(2);
        EXPECT_EQ(success.n, 0);
        EXPECT_EQ(fail.n, c.fail);
        EXPECT_EQ(unavailable.n, c.unavailable);
        EXPECT_FALSE(w.adOnScreen());
        EXPECT_EQ(w.Logged("Rewarded ad is not ready yet"), 1u);
        EXPECT_EQ(w.primary().LoadsOf("rewarded video"), 2) << "the failed one was replaced";
    }
}

TEST(MobAdsNetworkRewarded, TheRewardedInterstitialLoadsOnRequestAndAgainAfterItIsDismissed) {
    AdsWorld w({.hub = {{"rewardedInterstitialUsed", "false"}}});
    ASSERT_TRUE(w.Start());
    w.hub().ShowRewardedInterstitialAd();
    w.hub().ShowRewardedInterstitialAd();  // before the first load came
    EXPECT_EQ(w.Logged("Rewarded Interstitial ad is not ready yet"), 2u);
    EXPECT_EQ(w.primary().LoadsOf("rewarded interstitial"), 2);
    w.hw().RunFor(1);
    w.hub().ShowRewardedInterstitialAd();
    w.hw().RunFor(mobads::MobRewardedInterstitial::kSeconds + 0.5);
    for (const char* line : {"Rewarded interstitial ad has presented.", "Rewarded interstitial ad has received a paid event.",
                             "Reward Interstitial", "Rewarded interstitial ad has dismissed presentation."})
        EXPECT_EQ(w.Logged(line), 1u) << line;
    EXPECT_EQ(w.primary().LoadsOf("rewarded interstitial"), 3);
}

// ---- app-open ----

TEST(MobAdsNetworkAppOpen, AnAdIsShownUntilItIsFourHoursOld) {
    for (auto age : {std::chrono::minutes(239), std::chrono::minutes(240)}) {
        SCOPED_TRACE(age.count());
        AdsWorld w;
        ASSERT_TRUE(w.Start());
        w.clock().Advance(age);
        w.hub().ShowAppOpenAd();
        w.hw().Step();
        const bool fresh = age < std::chrono::hours(4);
        EXPECT_EQ(w.hub().isShowingAd, fresh);
        EXPECT_EQ(w.adOnScreen(), fresh);
        EXPECT_EQ(w.primary().LoadsOf("app-open ad"), 1) << "an old ad is not replaced";
    }
}

TEST(MobAdsNetworkAppOpen, OneAtATimeAndANewOneLoadsWhenItIsDismissed) {
    AdsWorld w;
    ASSERT_TRUE(w.Start());
    Ref<mobads::MobAppOpenAd> first = w.hub().OpenAppAd;
    ASSERT_TRUE(first);
    w.hub().ShowAppOpenAd();
    w.hw().Step();
    w.hub().ShowAppOpenAd();
    w.hw().Step();
    EXPECT_EQ(w.Logged("Displayed app open ad"), 1u);
    EXPECT_EQ(w.Logged("Failed to present the ad (reason: "), 0u);
    w.CloseAd();
    EXPECT_FALSE(w.hub().isShowingAd);
    EXPECT_FALSE(first) << "the old one was destroyed";
    EXPECT_EQ(w.primary().LoadsOf("app-open ad"), 2);
}

// ---- native ----

TEST(MobAdsNetworkNative, AnArrivingAdFillsThePanelAndTheCanvasDecidesWhetherItShows) {
    AdsWorld w;
    ASSERT_TRUE(w.Start());
    ASSERT_TRUE(w.hub().nativeAd);
    mobads::MobNativeAd& ad = *w.hub().nativeAd;
    EXPECT_TRUE(w.hw().Find("/Hub/Native/Panel")->activeSelf());
    EXPECT_EQ(w.hw().Get<Text>("/Hub/Native/Panel/Headline")->text, ad.GetHeadlineText());
    EXPECT_EQ(w.hw().Get<Text>("/Hub/Native/Panel/Action")->text, ad.GetCallToActionText());
    EXPECT_EQ(w.hw().Get<Text>("/Hub/Native/Panel/Advertiser")->text, ad.GetAdvertiserText());
    EXPECT_EQ(w.hw().Get<RawImage>("/Hub/Native/Panel/Icon")->texture.get(), ad.GetIconTexture());
    EXPECT_EQ(w.hw().Get<RawImage>("/Hub/Native/Panel/Choices")->texture.get(), ad.GetAdChoicesLogoTexture());
    EXPECT_EQ(ad.registrations().size(), 5u);
    auto* canvas = w.hw().Get<Canvas>("/Hub/Native");
    EXPECT_FALSE(canvas->enabled());
    w.hub().ShowNativeAd();
    EXPECT_TRUE(canvas->enabled());
    w.hub().HideNativeAd();
    EXPECT_FALSE(canvas->enabled());
}

// A failing network is asked again 5 s after a failure, then 10, 20 ... up to 5 minutes; an
// ad that arrives starts the wait afresh. Offline, a failure ends the requests.
TEST(MobAdsNetworkNative, FailuresAreRetriedWithAGrowingPause) {
    {
        AdsWorld w;
        w.sim().SetUnitProfile(mobads::kTestNativeUnit, ads::FillProfile::NoFill);
        ASSERT_TRUE(w.hw().Load(AdsWorld::kScene));
        // Frame by frame to the next request; its real time.
        auto nextRequest = [&] {
            const int before = w.primary().LoadsOf("native loader");
            for (int i = 0; i < 20000 && w.primary().LoadsOf("native loader") == before; ++i)
                w.hw().Step(0.05);
            return w.world().time().realtimeSinceStartup();
        };
        double last = nextRequest();
        for (double pause : {5, 10, 20, 40, 80, 160, 300, 300}) {
            const double at = nextRequest();
            // Each request fails a load's time after it is made; the pause runs from there.
            EXPECT_NEAR(at - last, ads::AdSimulation::kLoadSeconds + pause, 0.06) << pause;
            last = at;
        }
        w.sim().SetUnitProfile(mobads::kTestNativeUnit, ads::FillProfile::Fill);
        w.hw().RunFor(301);
        EXPECT_TRUE(w.hub().nativeAd);
        EXPECT_DOUBLE_EQ(w.hub().nativeRetryDelay(), MobAdsNetwork::kNativeRetryFirst);
    }
    AdsWorld offline;
    offline.sim().SetUnitProfile(mobads::kTestNativeUnit, ads::FillProfile::Offline);
    ASSERT_TRUE(offline.hw().Load(AdsWorld::kScene));
    offline.hw().RunFor(0.3);  // the network started; the request is under way
    offline.hw().SetReachability(NetworkReachability::NotReachable);
    offline.hw().RunFor(30);
    EXPECT_EQ(offline.primary().LoadsOf("native loader"), 1);
}

// ---- what the scene may leave out ----

TEST(MobAdsNetworkBadData, MissingSettingsAreToldOnceAndTheRestWorks) {
    AdsWorld w({.second = false, .hub = {{"PackageName", R"("")"}, {"InterstitialIds", "[]"}, {"adHeadline", "null"}}});
    ASSERT_TRUE(w.Start());
    EXPECT_EQ(w.Logged("Enter a valid package name in inspector view!"), 1u);
    EXPECT_TRUE(w.hw().log().Contains("InterstitialIds is empty"));
    w.hub().ShowInterstitial();  // no unit, no second network: nothing, and no loop
    EXPECT_FALSE(w.adOnScreen());
    EXPECT_EQ(w.hw().log().Count("the native ad is not shown: adHeadline is not set in the scene"), 1u);
    EXPECT_FALSE(w.hw().Find("/Hub/Native/Panel")->activeSelf());
    w.hub().RateUs();
    ASSERT_EQ(w.hw().openedUrls().size(), 1u);
    EXPECT_EQ(w.hw().openedUrls()[0], "market://details?id=");
    EXPECT_TRUE(w.hub().bannerView->visible()) << "the other formats are unaffected";
}

}  // namespace
}  // namespace ff::game
