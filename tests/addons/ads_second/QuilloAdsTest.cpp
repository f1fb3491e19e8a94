/*
 * Runs the QuilloAds wrapper against the simulated ad network in a headless world. A Recorder
 * component serves as the listener for initialisation, loads and shows, and turns each callback
 * into a string, so a test can compare the whole conversation in order. Placements must be
 * initialised, then loaded, then shown, with simulated time run on between the steps because the
 * answers come later. The banner reports through callbacks passed with each call instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addons/ads_second/QuilloAds.h"
#include "addons/ads_sim/AdSimulation.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::quillo {
namespace {

using Events = std::vector<std::string>;

// A behaviour in all three roles that writes down what it hears.
class Recorder : public Behaviour,
                 public QuilloInitializationListener,
                 public QuilloLoadListener,
                 public QuilloShowListener {
public:
    Events events;
    void OnInitializationComplete() override { events.push_back("init"); }
    void OnInitializationFailed(QuilloInitializationError e, const std::string&) override {
        events.push_back(std::string("initFailed:") + NameOf(e));
    }
    void OnQuilloAdsAdLoaded(const std::string& id) override { events.push_back("loaded:" + id); }
    // The message text is left out and the error is written by name, as in
    // "loadFailed:Interstitial_Android:Initialization".
    void OnQuilloAdsFailedToLoad(const std::string& id, QuilloLoadError e, const std::string&) override {
        events.push_back("loadFailed:" + id + ":" + NameOf(e));
    }
    void OnQuilloAdsShowFailure(const std::string& id, QuilloShowError e, const std::string&) override {
        events.push_back("showFailed:" + id + ":" + NameOf(e));
    }
    void OnQuilloAdsShowStart(const std::string& id) override { events.push_back("start:" + id); }
    void OnQuilloAdsShowClick(const std::string& id) override { events.push_back("click:" + id); }
    void OnQuilloAdsShowComplete(const std::string& id, QuilloShowCompletionState s) override {
        events.push_back("complete:" + id + ":" + NameOf(s));
    }
};

// One test's world, SDK and listener; the world comes first because the other two are made from
// it. The recorder belongs to its game object, so the pointer is good only while that object
// lives.
struct Network {
    HeadlessWorld hw{{.loadLibraries = false}};
    QuilloAds& sdk = QuilloAds::Of(hw.world());
    Recorder* r = hw.world().CreateGameObject("Listener")->AddComponent<Recorder>();

    // Waits half a second after the request, so the answer is already in the log when this
    // returns.
    void Init(const std::string& gameId = "test-game") {
        sdk.Initialize(gameId, true, r);
        hw.RunFor(0.5);
    }
    void Press(const char* path) { hw.Get<Button>(path)->Press(); }
};

// One initialisation attempt: the id given, whether the device is online, and the single entry the
// listener should log.
struct InitCase {
    const char* label;
    std::string gameId;
    bool online;
    const char* heard;
};

TEST(QuilloAds, InitialisationAnswersWithOneOfItsTwoCallbacks) {
    const InitCase cases[] = {
        {"ready", "test-game", true, "init"},
        {"no game id", "", true, "initFailed:InvalidArgument"},
        {"offline", "test-game", false, "initFailed:NetworkUnreachable"},
    };
    for (const InitCase& c : cases) {
        SCOPED_TRACE(c.label);
        Network n;
        if (!c.online) n.hw.SetReachability(NetworkReachability::NotReachable);
        n.Init(c.gameId);
        EXPECT_EQ(n.r->events, Events{c.heard});
        // The expected text is made a std::string so that its characters are compared, not two
        // pointers.
        EXPECT_EQ(n.sdk.isInitialized(), std::string(c.heard) == "init");
        // Test mode is kept even when initialisation fails.
        EXPECT_TRUE(n.sdk.testMode());
    }
}

// Loaded once, shown once: start, then complete (to the end, or skipped by the close button).
TEST(QuilloAds, APlacementShowsOncePerLoadAndCompletesOrIsSkipped) {
    for (bool toTheEnd : {true, false}) {
        Network n;
        n.Init();
        n.sdk.Load("Rewarded_Android", n.r);
        n.hw.RunFor(1);
        n.sdk.Show("Rewarded_Android", n.r);
        n.hw.Step();
        // Pressing LearnMore reports a click but leaves the ad up, so it can still end either way.
        n.Press("/AdOverlay/FullScreen/LearnMore");
        if (toTheEnd) {
            n.hw.RunFor(QuilloAds::kRewardedSeconds);
        } else {
            n.Press("/AdOverlay/FullScreen/Close");
        }
        n.hw.Step();
        // The one load has been used, so this second Show is answered with NotReady whether the
        // first was completed or skipped.
        n.sdk.Show("Rewarded_Android", n.r);
        n.hw.Step();
        EXPECT_EQ(n.r->events, (Events{"init", "loaded:Rewarded_Android", "start:Rewarded_Android",
                                       "click:Rewarded_Android",
                                       toTheEnd ? "complete:Rewarded_Android:Completed"
                                                : "complete:Rewarded_Android:Skipped",
                                       "showFailed:Rewarded_Android:NotReady"}));
    }
}

// The load is requested first but its failure is logged second: the refusal of a show arrives
// sooner than the answer to a load.
TEST(QuilloAds, RequestsBeforeInitialisationFail) {
    Network n;
    n.sdk.Load("Interstitial_Android", n.r);
    n.sdk.Show("Interstitial_Android", n.r);
    n.hw.RunFor(1);
    EXPECT_EQ(n.r->events, (Events{"showFailed:Interstitial_Android:NotInitialized",
                                   "loadFailed:Interstitial_Android:Initialization"}));
}

// A listener that has gone by the time the answer comes is not called.
TEST(QuilloAds, AListenerThatHasGoneHearsNothing) {
    Network n;
    n.Init();
    n.sdk.Load("Interstitial_Android", n.r);
    // The request is still pending when its listener goes. The log goes with it, so the check
    // below asks the SDK whether the placement is ready.
    n.hw.world().Destroy(&n.r->gameObject());
    n.hw.RunFor(1);
    EXPECT_TRUE(n.sdk.IsReady("Interstitial_Android")) << "the load itself went on";
}

TEST(QuilloAds, TheBannerLoadsThenShowsAndHidesKeepingItself) {
    Network n;
    n.Init();
    Events heard;
    n.sdk.banner().Load("Banner_Android", {.loadCallback = [&] { heard.push_back("loaded"); },
                                           .errorCallback = [&](const std::string&) { heard.push_back("error"); }});
    n.hw.RunFor(1);
    // The hide callback is handed over here, with Show, and is called later, when Hide takes the
    // banner away.
    n.sdk.banner().Show("Banner_Android", {.hideCallback = [&] { heard.push_back("hidden"); },
                                           .showCallback = [&] { heard.push_back("shown"); }});
    n.hw.Step();
    EXPECT_TRUE(n.sdk.banner().visible());
    n.sdk.banner().Hide();
    n.hw.Step();
    EXPECT_FALSE(n.sdk.banner().visible());
    // Hiding does not discard the load, so the banner still counts as loaded while out of sight.
    EXPECT_TRUE(n.sdk.banner().isLoaded());
    EXPECT_EQ(heard, (Events{"loaded", "shown", "hidden"}));
}

}  // namespace
}  // namespace ff::quillo
