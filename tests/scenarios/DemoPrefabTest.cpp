#include <gtest/gtest.h>

#include <string>

#include "engine/core/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "game/frontend/Demo.h"
#include "game/frontend/DemoController.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

// The demo prefab over a stand-in for the real game, as a play scene places it.
constexpr const char* kScene = "DemoPrefabTest";
constexpr const char* kSceneJson = R"({"objects": [
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "RealGame", "active": false},
    {"prefab": "prefabs/gunplay/Demo", "overrides": [
        {"component": "StartOfTheGame", "fields": {"ActualGame": "/RealGame"}}]}]})";

const std::string kRoot = "/Demo/DemoGame";

struct DemoScene {
    HeadlessWorld hw;
    explicit DemoScene(int demo = -1) {
        if (demo >= 0) hw.world().prefs().SetInt(keys::Demo, demo);
        hw.AddScene(kScene, kSceneJson);
        EXPECT_TRUE(hw.Load(kScene)) << hw.errors();
    }
    bool Active(const std::string& path) {
        GameObject* go = hw.Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go != nullptr && go->activeInHierarchy();
    }
    void Press(const std::string& path) {
        Button* b = hw.Get<Button>(path);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->Press()) << path;
    }
    int demo() { return hw.world().prefs().GetInt(keys::Demo); }
    // The hint step on show, or "" when none.
    std::string Step() {
        std::string shown;
        for (const char* step : {"Walk", "Shoot", "Pause"}) {
            if (Active(kRoot + "/Hints/" + step)) shown += step;
        }
        return shown;
    }
    // Plays the demo to its popup: the tap prompt's button, then its second of wait.
    void ToThePopup() {
        hw.RunFor(3.1);
        Press(kRoot + "/Hud/TapBtn");
        hw.RunFor(1.02);
        ASSERT_TRUE(Active(kRoot + "/CompletePopup"));
    }
};

// First play: the demo root starts, not the real game; the first hint a second in, the tap
// prompt three seconds in; the prompt's button ends the demo a second later in its popup,
// which stops the world until Play reloads the scene into the real game.
TEST(DemoPrefabTest, TheFirstPlayRunsTheDemoAndPlayStartsTheRealGame) {
    DemoScene s;
    EXPECT_TRUE(s.Active(kRoot + "/Hud"));
    EXPECT_FALSE(s.Active("/RealGame"));
    EXPECT_EQ(DemoController::instance.get(), s.hw.Get<DemoController>("/Demo"));
    s.hw.RunFor(0.96);
    EXPECT_EQ(s.Step(), "");
    s.hw.RunFor(0.06);
    EXPECT_EQ(s.Step(), "Walk");
    s.hw.RunFor(1.9);  // 2.94 s
    EXPECT_FALSE(s.Active(kRoot + "/Hud/TapBtn"));
    s.hw.RunFor(0.1);
    EXPECT_TRUE(s.Active(kRoot + "/Hud/TapBtn"));
    EXPECT_EQ(s.hw.Get<Text>(kRoot + "/Hud/TapBtn/Label")->text, "Tap to finish the demo");

    s.Press(kRoot + "/Hud/TapBtn");
    s.hw.RunFor(0.96);
    EXPECT_FALSE(s.Active(kRoot + "/CompletePopup"));
    s.hw.RunFor(0.06);
    EXPECT_TRUE(s.Active(kRoot + "/CompletePopup"));
    EXPECT_FALSE(s.Active(kRoot + "/Hud"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    const float stopped = Time::time();
    s.hw.RunFor(5);
    EXPECT_FLOAT_EQ(Time::time(), stopped);
    EXPECT_EQ(s.hw.Get<Text>(kRoot + "/CompletePopup/Next/Label")->text, "Play");
    EXPECT_EQ(s.hw.Get<Text>(kRoot + "/CompletePopup/Retry/Label")->text, "Replay demo");

    s.Press(kRoot + "/CompletePopup/Next");
    EXPECT_EQ(s.demo(), 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    s.hw.Step();
    EXPECT_EQ(s.hw.world().activeScene().name(), kScene);
    EXPECT_TRUE(s.Active("/RealGame"));
    EXPECT_FALSE(s.Active(kRoot));
    s.hw.RunFor(4);
    EXPECT_FALSE(s.Active(kRoot));
    EXPECT_EQ(s.hw.errors(), "");
}

// Replay from the popup keeps the demo unfinished: the reloaded scene runs it again, and the
// world moves again.
TEST(DemoPrefabTest, ReplayRunsTheDemoAgain) {
    DemoScene s;
    s.ToThePopup();
    s.Press(kRoot + "/CompletePopup/Retry");
    EXPECT_EQ(s.demo(), 0);
    s.hw.Step();
    EXPECT_TRUE(s.Active(kRoot + "/Hud"));
    EXPECT_FALSE(s.Active(kRoot + "/CompletePopup"));
    EXPECT_FALSE(s.Active("/RealGame"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    s.hw.RunFor(1.1);
    EXPECT_EQ(s.Step(), "Walk");
    EXPECT_EQ(s.hw.errors(), "");
}

// The tips button steps through the three hints; the press after the last closes them and
// records the demo as done, and drops the first hint's timed call, still pending when the
// presses came quickly.
TEST(DemoPrefabTest, TheTipsButtonStepsThroughTheHintsAndTheLastPressFinishesTheDemo) {
    DemoScene s;
    const std::string next = kRoot + "/Hints/NextHint";
    for (const char* expected : {"Walk", "Shoot", "Pause"}) {
        s.Press(next);
        EXPECT_EQ(s.Step(), expected);
        EXPECT_EQ(s.demo(), 0);
    }
    EXPECT_TRUE(s.hw.Get<Demo>("/Demo")->IsInvoking());
    s.Press(next);
    EXPECT_FALSE(s.Active(kRoot + "/Hints"));
    EXPECT_EQ(s.demo(), 1);
    EXPECT_FALSE(s.hw.Get<Demo>("/Demo")->IsInvoking());
    s.hw.RunFor(2);
    EXPECT_FALSE(s.Active(kRoot + "/Hints"));
    EXPECT_EQ(s.hw.errors(), "");
}

// The saved flag picks the root: 0 the demo, 1 the real game, anything else neither (and the
// demo's own HUD and hints stay closed once it is done).
TEST(DemoPrefabTest, TheSavedFlagPicksTheRoot) {
    struct Case {
        int demo;
        bool demoRoot, realGame, hud;
    };
    for (const Case& c : {Case{0, true, false, true}, Case{1, false, true, false}, Case{2, false, false, false}}) {
        SCOPED_TRACE(c.demo);
        DemoScene s(c.demo);
        s.hw.RunFor(1.1);
        EXPECT_EQ(s.Active(kRoot), c.demoRoot);
        EXPECT_EQ(s.Active("/RealGame"), c.realGame);
        EXPECT_EQ(s.hw.Find(kRoot + "/Hud")->activeSelf(), c.hud);
        EXPECT_EQ(s.hw.Find(kRoot + "/Hints")->activeSelf(), c.hud);
        EXPECT_EQ(s.hw.errors(), "");
    }
}

}  // namespace
}  // namespace ff::game
