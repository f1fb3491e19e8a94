/*
 * Runs the MobAds wrapper against the simulated ad network in a headless world. A test builds a
 * fresh Network, requests an ad, and moves simulated time on with RunFor or Step so that the
 * delayed answers arrive. Most then compare the recorded callbacks with an exact list, which also
 * catches one that is repeated, extra or out of order. Ads are held in a Ref for as long as the
 * test needs them, because the SDK lets go of those nobody holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addons/ads_primary/MobAds.h"
#include "addons/ads_primary/MobAppOpenAd.h"
#include "addons/ads_primary/MobBanner.h"
#include "addons/ads_primary/MobInterstitial.h"
#include "addons/ads_primary/MobNativeAd.h"
#include "addons/ads_primary/MobRewardedInterstitial.h"
#include "addons/ads_primary/MobRewardedVideo.h"
#include "addons/ads_sim/AdSimulation.h"
#include "engine/ui/Button.h"
#include "tests/addons/ads_sim/ManualClock.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::mobads {
namespace {

using Events = std::vector<std::string>;

// One test's world, SDK and event log. The world is declared first because the clock and the SDK
// reference are both made from it. The handlers made here capture this object's address, so it has
// to stay in place and outlive the ads that call them.
struct Network {
    HeadlessWorld hw{{.loadLibraries = false}};
    ads::test::ManualClock clock{hw.world()};
    MobAds& sdk = MobAds::Of(hw.world());
    Events events;

    auto Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
    // Appends the numeric code to the label, so a failure with code 4 under "failedToShow" is
    // logged as "failedToShow:4".
    auto NoteError(std::string what) {
        return [this, what](const AdError& e) { events.push_back(what + ":" + std::to_string(e.code)); };
    }
    // Finds the button by its path in the overlay, so a full-screen ad should be up when this is
    // called.
    void Close() { hw.Get<Button>("/AdOverlay/FullScreen/Close")->Press(); }
};

// Subscribes to every event the tests compare before it starts the load, so no answer can be
// missed. The ad comes back still loading: the caller has to run the world on before IsLoaded
// turns true.
Ref<MobInterstitial> Interstitial(Network& n, const std::string& unit = kTestInterstitialUnit) {
    Ref<MobInterstitial> ad = n.sdk.CreateInterstitial(unit);
    ad->loaded.Add(&n, n.Note("loaded"));
    ad->failedToLoad.Add(&n, n.NoteError("failedToLoad"));
    ad->opening.Add(&n, n.Note("opening"));
    ad->closed.Add(&n, n.Note("closed"));
    ad->failedToShow.Add(&n, n.NoteError("failedToShow"));
    ad->LoadAd({});
    return ad;
}

TEST(MobAds, InitialisationAnswersOnceLaterWhetherTheNetworkIsThere) {
    for (bool online : {true, false}) {
        Network n;
        if (!online) n.hw.SetReachability(NetworkReachability::NotReachable);
        std::vector<bool> ready;
        n.sdk.Initialize([&](const InitializationStatus& s) { ready.push_back(s.ready); });
        EXPECT_TRUE(ready.empty()) << "never inside the call";
        n.hw.RunFor(ads::AdSimulation::kInitSeconds + 0.05);
        EXPECT_EQ(ready, std::vector<bool>{online});
        EXPECT_TRUE(n.sdk.initialized());
        // A further second with no new entry shows that the answer is not repeated.
        n.hw.RunFor(1);
        EXPECT_EQ(ready.size(), 1u);
    }
}

// An interstitial loads later, shows once, and says so in the order of a real network.
TEST(MobAds, AnInterstitialShowsOncePerLoadWithItsEventsInOrder) {
    Network n;
    Ref<MobInterstitial> ad = Interstitial(n);
    EXPECT_FALSE(ad->IsLoaded());
    n.hw.RunFor(ads::AdSimulation::kLoadSeconds + 0.05);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    // Show uses the load up at once, before any frame has passed.
    EXPECT_FALSE(ad->IsLoaded());
    n.hw.Step();
    n.Close();
    n.hw.Step();
    ad->Show();  // used up
    n.hw.Step();
    EXPECT_EQ(n.events, (Events{"loaded", "opening", "closed", "failedToShow:4"}));
}

// One way for a load to fail: the simulation's profile, the unit asked for, and the error code
// expected.
struct FailCase {
    const char* label;
    ads::FillProfile profile;
    std::string unit;
    int code;
};

// The "no unit" case keeps the Fill profile, so its failure has to come from the request itself
// and not from the network's answer.
TEST(MobAds, ALoadThatCannotFillSaysWhy) {
    const FailCase cases[] = {
        {"no fill", ads::FillProfile::NoFill, kTestInterstitialUnit, AdError::NoFill},
        {"offline", ads::FillProfile::Offline, kTestInterstitialUnit, AdError::NetworkError},
        {"no unit", ads::FillProfile::Fill, "", AdError::InvalidRequest},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.label);
        Network n;
        // The profile is set before Interstitial, which already starts the load.
        ads::Simulation(n.hw.world()).SetProfile(c.profile);
        Ref<MobInterstitial> ad = Interstitial(n, c.unit);
        n.hw.RunFor(1);
        EXPECT_EQ(n.events, Events{"failedToLoad:" + std::to_string(c.code)});
        EXPECT_FALSE(ad->IsLoaded());
    }
}

// The lifetime ends between two checks: after 59 minutes on the manual clock the ad still counts
// as loaded, after 60 it does not. No frame runs between them, so IsLoaded itself has to notice
// the expiry.
TEST(MobAds, ALoadedAdExpiresAfterItsLifetime) {
    Network n;
    Ref<MobInterstitial> ad = Interstitial(n);
    n.hw.RunFor(1);
    n.clock.Advance(std::chrono::minutes(59));
    EXPECT_TRUE(ad->IsLoaded());
    n.clock.Advance(std::chrono::minutes(1));
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    n.hw.Step();
    EXPECT_EQ(n.events.back(), "failedToShow:" + std::to_string(AdError::Expired));
    // The refused Show must not have put anything on the screen.
    EXPECT_FALSE(ads::Simulation(n.hw.world()).overlay().presenting());
}

// Watched to the end: the reward, then closed. Closed early: a skip, no reward.
TEST(MobAds, ARewardedVideoRewardsOnlyAViewToTheEnd) {
    for (bool toTheEnd : {true, false}) {
        Network n;
        Ref<MobRewardedVideo> ad = n.sdk.CreateRewardedVideo(kTestRewardedUnit);
        ad->opening.Add(&n, n.Note("opening"));
        ad->earnedReward.Add(&n, [&n](const Reward&) { n.events.push_back("reward"); });
        ad->closed.Add(&n, n.Note("closed"));
        ad->LoadAd({});
        n.hw.RunFor(1);
        ad->Show();
        if (toTheEnd) {
            // The ad ends by itself here, without a press on Close; the extra 0.1 s carries the
            // run past its last moment.
            n.hw.RunFor(MobRewardedVideo::kSeconds + 0.1);
        } else {
            // Three seconds must stay below kSeconds, or the ad would finish and give its reward
            // before Close is pressed.
            n.hw.RunFor(3);
            n.Close();
            n.hw.Step();
        }
        EXPECT_EQ(n.events, (toTheEnd ? Events{"opening", "reward", "closed"} : Events{"opening", "closed"}));
    }
}

// Two at once: the second fails to show rather than waiting behind the first.
TEST(MobAds, OneFullScreenAdAtATime) {
    Network n;
    Ref<MobInterstitial> first = Interstitial(n);
    Ref<MobInterstitial> second = Interstitial(n);
    n.hw.RunFor(1);
    // Both ads write to the same log, so their two "loaded" entries are dropped before the part
    // under test.
    n.events.clear();
    first->Show();
    // No frame runs between the two calls, so the first ad has to hold the screen as soon as its
    // Show returns.
    second->Show();
    n.hw.Step();
    EXPECT_EQ(n.events, (Events{"opening", "failedToShow:" + std::to_string(AdError::Busy)}));
}

// Each callback gets an ad or an error, and the counters add one for every argument that is not
// null. With two loads, a fill must give 2 ads and 0 errors, and no fill 0 and 2; a callback that
// passed both, or came twice, would break the totals.
TEST(MobAds, TheLoadCallbacksOfTheRewardedInterstitialAndTheAppOpenAdGetOneAnswer) {
    for (bool fills : {true, false}) {
        Network n;
        if (!fills) ads::Simulation(n.hw.world()).SetProfile(ads::FillProfile::NoFill);
        int ads = 0, errors = 0;
        n.sdk.LoadRewardedInterstitial(kTestRewardedInterstitialUnit, {},
                                       [&](MobRewardedInterstitial* ad, const AdError* e) {
                                           ads += ad != nullptr;
                                           errors += e != nullptr;
                                       });
        n.sdk.LoadAppOpen(kTestAppOpenUnit, ScreenOrientation::Portrait, {}, [&](MobAppOpenAd* ad, const AdError* e) {
            ads += ad != nullptr;
            errors += e != nullptr;
        });
        n.hw.RunFor(2);
        EXPECT_EQ(ads, fills ? 2 : 0);
        EXPECT_EQ(errors, fills ? 0 : 2);
        // The callbacks counted the ads without taking a Ref, so one more frame is enough for the
        // SDK to drop them.
        n.hw.Step();
        EXPECT_EQ(n.sdk.liveObjects(), 0u) << "nobody kept them";
    }
}

// A banner shows when it loads unless hidden; Show and Hide act at once; one that nobody holds
// any more is let go and leaves the screen.
TEST(MobAds, ABannerFollowsShowAndHideAndLeavesWithItsHolder) {
    Network n;
    Ref<MobBanner> banner = n.sdk.CreateBanner(kTestBannerUnit, AdSize::Banner(), AdPosition::Top);
    // Hiding comes before the load, so the banner has to remember it: once loaded, the strip
    // exists but stays out of sight.
    banner->Hide();
    banner->LoadAd({});
    n.hw.RunFor(1);
    ASSERT_NE(banner->strip(), nullptr);
    EXPECT_FALSE(banner->visible());
    banner->Show();
    EXPECT_TRUE(banner->visible());
    EXPECT_TRUE(n.hw.Find("/AdBanners/MobAds 320x50")->activeInHierarchy());
    banner->opening.Add(&n, n.Note("opening"));
    banner->closed.Add(&n, n.Note("closed"));
    // A press on the banner opens the ad, and the return after kAwaySeconds closes it; both events
    // come from this one press.
    n.hw.Get<Button>("/AdBanners/MobAds 320x50")->Press();
    n.hw.RunFor(MobBanner::kAwaySeconds + 0.1);
    EXPECT_EQ(n.events, (Events{"opening", "closed"}));
    // This was the last Ref. The banner is let go during the next frame, so the checks follow a
    // Step.
    banner = nullptr;
    n.hw.Step();
    EXPECT_EQ(n.hw.Find("/AdBanners/MobAds 320x50"), nullptr);
    EXPECT_EQ(n.sdk.liveObjects(), 0u);
}

TEST(MobAds, ANativeAdBringsItsPicturesAndWords) {
    Network n;
    Ref<MobNativeLoader> loader = n.sdk.CreateNativeLoader(kTestNativeUnit);
    Ref<MobNativeAd> got;
    // The loader hands over a plain pointer; storing it in a Ref keeps the ad alive after the
    // callback returns.
    loader->loaded.Add(&n, [&](MobNativeAd* ad) { got = ad; });
    loader->LoadAd({});
    n.hw.RunFor(1);
    // Stops the test here when no ad came, since the lines below dereference it.
    ASSERT_TRUE(got);
    EXPECT_NE(got->GetIconTexture(), nullptr);
    EXPECT_NE(got->GetAdChoicesLogoTexture(), nullptr);
    EXPECT_FALSE(got->GetHeadlineText().empty());
    EXPECT_FALSE(got->GetCallToActionText().empty());
    EXPECT_FALSE(got->GetAdvertiserText().empty());
    // Registering no object is refused with false.
    EXPECT_FALSE(got->RegisterHeadlineTextGameObject(nullptr));
}

}  // namespace
}  // namespace ff::mobads
