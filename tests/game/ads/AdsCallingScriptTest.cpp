/*
 * Checks that the scene scripts which buttons call pass their requests on to the ad hub or to the
 * package's app-open manager. One test runs in a bare world without a hub; the others use
 * AdsWorld, start it so that the ads are preloaded, call the script and look at the hub, the log
 * or the screen.
 */
#include <gtest/gtest.h>

#include "addons/ads_primary/MobAppOpenManager.h"
#include "engine/ui/Canvas.h"
#include "game/ads/AdsCallingScript.h"
#include "game/ads/OpenAppDemoScript.h"
#include "tests/game/ads/AdsFixture.h"

namespace ff::game {
namespace {

using test::AdsWorld;

// Every forwarder by its registered name, as a button calls it.
void CallAll(World& world, AdsCallingScript& buttons) {
    // An operation that takes arguments is skipped, because there is no value to give it here.
    for (const OperationInfo& op : TypeOf<AdsCallingScript>().operations())
        if (op.arity() == 0) world.CallOperation(buttons, op);
}

TEST(AdsCallingScript, WithoutAHubEveryButtonDoesNothing) {
    HeadlessWorld hw;
    hw.AddScene("Buttons", R"({"objects": [{"name": "Buttons", "components": [{"type": "AdsCallingScript"}]}]})");
    ASSERT_TRUE(hw.Load("Buttons"));
    // The instance is static and shared by the tests of the process, so this makes sure that no
    // hub from an earlier world is still registered.
    ASSERT_FALSE(MobAdsNetwork::instance);
    CallAll(hw.world(), *hw.Get<AdsCallingScript>("/Buttons"));
    hw.RunFor(1);
    EXPECT_EQ(hw.errors(), "");
    EXPECT_FALSE(ads::Simulation(hw.world()).overlay().presenting());
}

TEST(AdsCallingScript, EachButtonReachesTheHub) {
    AdsWorld w({.moreObjects = R"({"name": "Buttons", "components": [{"type": "AdsCallingScript"}]})"});
    ASSERT_TRUE(w.Start());
    auto& buttons = *w.hw().Get<AdsCallingScript>("/Buttons");
    buttons.HideBanner();
    EXPECT_FALSE(w.hub().bannerView->visible());
    buttons.ShowNativeAd();
    EXPECT_TRUE(w.hw().Get<Canvas>("/Hub/Native")->enabled());
    buttons.ShowRewardedAd();
    // The opening is looked for after one more frame, and the ad is closed before the scene
    // changes.
    w.hw().Step();
    EXPECT_EQ(w.Logged("RewardedAdOpening event received"), 1u);
    w.CloseAd();
    w.hw().AddScene("Elsewhere", R"({"objects": []})");
    buttons.ChangeScene("Elsewhere");
    w.hw().Step();
    EXPECT_EQ(w.world().activeScene().name(), "Elsewhere");
}

// The package's own app-open manager: asked for an ad before the first frame, it shows it.
TEST(OpenAppDemoScript, LoadsThePackagesAppOpenAdAndShowsIt) {
    AdsWorld w({.moreObjects = R"({"name": "Demo", "components": [{"type": "OpenAppDemoScript"}]})"});
    ASSERT_TRUE(w.Start());
    EXPECT_TRUE(mobads::MobAppOpenManager::Of(w.world()).IsAdAvailable());
    w.hw().Get<OpenAppDemoScript>("/Demo")->ShowOpenAppAd();
    w.hw().Step();
    EXPECT_TRUE(w.adOnScreen());
    EXPECT_TRUE(mobads::MobAppOpenManager::Of(w.world()).isShowingAd());
    w.CloseAd();
    // Closing the ad starts the next load, which needs time to arrive before one is available
    // again.
    w.hw().RunFor(1);
    EXPECT_TRUE(mobads::MobAppOpenManager::Of(w.world()).IsAdAvailable()) << "the next one loaded";
}

}  // namespace
}  // namespace ff::game
