#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addons/ads_sim/AdSimulation.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::ads {
namespace {

// Records the frame phase an event arrives in: Update runs before the routine phase.
class PhaseProbe : public Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(AdSimulation, EventsComeInTheRoutinePhaseOnceTheirDelayHasPassedOldestFirst) {
    HeadlessWorld w{{.loadLibraries = false}};
    AdSimulation& sim = Simulation(w.world());
    auto* probe = w.world().CreateGameObject("Probe")->AddComponent<PhaseProbe>();
    std::vector<std::string> got;
    sim.Post(0.3, [&] { got.push_back("late"); });
    sim.Post(0.1, [&] { got.push_back("early:" + std::to_string(probe->updates)); });
    sim.Post(0.1, [&] { got.push_back("early too"); });
    w.world().time().SetTimeScale(0);  // the networks keep real time
    w.Step(0.1);
    EXPECT_EQ(got, (std::vector<std::string>{"early:1", "early too"}));  // after this frame's Update
    w.Step(0.1);
    EXPECT_EQ(got.size(), 2u);
    w.Step(0.1);
    EXPECT_EQ(got.back(), "late");
    EXPECT_EQ(sim.pendingEvents(), 0u);
}

// A handler that asks again at once is answered in the next frame, not in a loop.
TEST(AdSimulation, AnEventPostedWhileDeliveringWaitsForTheNextFrame) {
    HeadlessWorld w{{.loadLibraries = false}};
    AdSimulation& sim = Simulation(w.world());
    int calls = 0;
    std::function<void()> again = [&] {
        ++calls;
        sim.Post(0, again);
    };
    sim.Post(0, again);
    w.Step(0.02, 3);
    EXPECT_EQ(calls, 3);
}

struct ProfileCase {
    FillProfile profile;
    LoadAnswer answer;
    double delay;
    bool reachable;  // the device's network afterwards
};

TEST(AdSimulation, EachProfileAnswersLoadsItsOwnWay) {
    const ProfileCase cases[] = {
        {FillProfile::Fill, LoadAnswer::Filled, AdSimulation::kLoadSeconds, true},
        {FillProfile::NoFill, LoadAnswer::NoFill, AdSimulation::kLoadSeconds, true},
        {FillProfile::Slow, LoadAnswer::Filled, AdSimulation::kSlowSeconds, true},
        {FillProfile::Offline, LoadAnswer::Unreachable, AdSimulation::kUnreachableSeconds, false},
    };
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(FillProfileName(c.profile));
        HeadlessWorld w{{.loadLibraries = false}};
        AdSimulation& sim = Simulation(w.world());
        sim.SetProfile(c.profile);
        const LoadAnswer answer = sim.AnswerLoad("unit");
        EXPECT_EQ(answer, c.answer);
        EXPECT_DOUBLE_EQ(sim.LoadDelay("unit", answer), c.delay);
        EXPECT_EQ(sim.networkReachable(), c.reachable);
        EXPECT_FALSE(sim.ShowFails("unit"));
    }
}

// The flaky share is drawn from the simulation's own seeded numbers: the same seed gives the
// same failures, and the game's random numbers are left alone.
TEST(AdSimulation, FlakyFailsASeededShareOfLoadsAndShows) {
    auto draws = [](uint64_t seed) {
        HeadlessWorld w{{.loadLibraries = false}};
        AdSimulation& sim = Simulation(w.world());
        sim.SetProfile(FillProfile::Flaky);
        sim.Seed(seed);
        const float gameDraw = w.world().random().value();
        std::vector<bool> out;
        for (int i = 0; i < 400; ++i)
            out.push_back(i % 2 == 0 ? sim.AnswerLoad("u") == LoadAnswer::Filled : !sim.ShowFails("u"));
        Random fresh(0);
        EXPECT_EQ(gameDraw, fresh.value());
        return out;
    };
    const std::vector<bool> a = draws(7);
    EXPECT_EQ(a, draws(7));
    EXPECT_NE(a, draws(8));
    const auto failed = std::count(a.begin(), a.end(), false);
    EXPECT_GT(failed, 80);  // about 30 % of 400
    EXPECT_LT(failed, 160);
}

TEST(AdSimulation, AUnitCanAnswerOtherwiseThanTheWorld) {
    HeadlessWorld w{{.loadLibraries = false}};
    AdSimulation& sim = Simulation(w.world());
    sim.SetUnitProfile("first", FillProfile::NoFill);
    EXPECT_EQ(sim.AnswerLoad("first"), LoadAnswer::NoFill);
    EXPECT_EQ(sim.AnswerLoad("second"), LoadAnswer::Filled);
    w.SetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(sim.AnswerLoad("second"), LoadAnswer::Unreachable);
}

// ---- the overlay ----

struct Shown {
    std::vector<AdEnd> ends;
    int clicks = 0;
};

bool PresentAd(AdOverlay& overlay, Shown& shown, bool pausesGame = false, double seconds = 2) {
    return overlay.Present({.network = "Test", .format = "Interstitial", .headline = "Hello", .seconds = seconds,
                            .pausesGame = pausesGame},
                           [&shown] { ++shown.clicks; }, [&shown](AdEnd how) { shown.ends.push_back(how); });
}

TEST(AdOverlay, AFullScreenAdCountsDownInRealTimeAndCompletesAtItsEnd) {
    HeadlessWorld w{{.loadLibraries = false}};
    AdOverlay& overlay = Simulation(w.world()).overlay();
    w.world().time().SetTimeScale(0);  // a paused game does not hold the ad on screen
    Shown shown;
    ASSERT_TRUE(PresentAd(overlay, shown));
    EXPECT_FALSE(PresentAd(overlay, shown)) << "one at a time";
    w.Step(0.5);
    EXPECT_EQ(w.Get<Text>("/AdOverlay/FullScreen/Countdown")->text, "Closes in 2 s");
    w.Step(0.5);
    EXPECT_EQ(w.Get<Text>("/AdOverlay/FullScreen/Countdown")->text, "Closes in 1 s");
    w.Get<Button>("/AdOverlay/FullScreen/LearnMore")->Press();
    w.Step(0.5, 2);
    EXPECT_EQ(shown.ends, std::vector<AdEnd>{AdEnd::Completed});
    EXPECT_EQ(shown.clicks, 1);
    EXPECT_FALSE(w.Find("/AdOverlay/FullScreen")->activeSelf());
    EXPECT_TRUE(PresentAd(overlay, shown)) << "the next may come";
}

struct CloseCase {
    const char* label;
    float scaleBefore;
    float setDuringAd;  // < 0: the game leaves the clock alone while the ad is up
    float after;
};

// The close button ends it early. An ad that pauses the game gives back the scale it found,
// unless the game set one of its own while the ad was up.
TEST(AdOverlay, TheCloseButtonEndsItAndAPausingAdGivesBackTheTimeScale) {
    const CloseCase cases[] = {
        {"from play", 1, -1, 1},
        {"from the pause dialog", 0, -1, 0},
        {"from the slowed completion", 0.25f, -1, 0.25f},
        {"the game sets its own", 0.25f, 1, 1},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.label);
        HeadlessWorld w{{.loadLibraries = false}};
        AdOverlay& overlay = Simulation(w.world()).overlay();
        w.world().time().SetTimeScale(c.scaleBefore);
        Shown shown;
        ASSERT_TRUE(PresentAd(overlay, shown, true, 30));
        EXPECT_EQ(w.world().time().timeScale(), 0);
        w.Step(0.1);
        if (c.setDuringAd >= 0) w.world().time().SetTimeScale(c.setDuringAd);
        w.Get<Button>("/AdOverlay/FullScreen/Close")->Press();
        EXPECT_EQ(shown.ends, std::vector<AdEnd>{AdEnd::Closed});
        EXPECT_EQ(w.world().time().timeScale(), c.after);
    }
}

// Full-screen ads sit over the game's interface and take its presses; banners sit under it, so
// a banner never covers one of the game's buttons.
TEST(AdOverlay, FullScreenAdsCoverTheGameAndBannersSitBelowIt) {
    HeadlessWorld w{{.loadLibraries = false}};
    w.AddScene("OverlayTest", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Button", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [100, 40]}},
                {"type": "Image"}, {"type": "Button"}]}]}]})");
    ASSERT_TRUE(w.Load("OverlayTest")) << w.errors();
    AdOverlay& overlay = Simulation(w.world()).overlay();
    GameObject* strip = overlay.MakeBanner({.name = "Strip", .text = "Test ad", .size = {320, 50}, .place = {0.5f, 1}},
                                           nullptr);
    strip->SetActive(true);
    const Vector2 point = w.Get<Button>("/Canvas/Button")->screenRect().center();
    auto& ui = w.world().GetSystem<UiEvents>();
    ASSERT_FALSE(ui.RaycastAll(point).empty());
    EXPECT_EQ(&ui.RaycastAll(point).front()->gameObject(), w.Find("/Canvas/Button"));
    EXPECT_EQ(ui.RaycastAll(point).size(), 2u) << "the banner is there, under the button";

    Shown shown;
    ASSERT_TRUE(PresentAd(overlay, shown));
    EXPECT_EQ(&ui.RaycastAll(point).front()->gameObject(), w.Find("/AdOverlay/FullScreen"));
    // Both live on through a scene load.
    w.AddScene("Next", R"({"objects": []})");
    ASSERT_TRUE(w.Load("Next"));
    EXPECT_TRUE(w.Find("/AdOverlay/FullScreen")->activeInHierarchy());
    EXPECT_TRUE(w.Find("/AdBanners/Strip")->activeInHierarchy());
}

}  // namespace
}  // namespace ff::ads
