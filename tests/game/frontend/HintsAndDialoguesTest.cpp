#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/KeyCode.h"
#include "game/core/PrefKeys.h"
#include "game/frontend/DialogueControllers.h"
#include "game/play/TaskController.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

bool ActiveSelf(HeadlessWorld& w, const std::string& path) {
    GameObject* go = w.Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go != nullptr && go->activeSelf();
}

// The names of the active children of `parent`, in order.
std::string ShownChildren(HeadlessWorld& w, const std::string& parent) {
    std::string out;
    const Transform& t = w.Find(parent)->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        const GameObject& child = t.GetChild(i)->gameObject();
        if (child.activeSelf()) out += child.name();
    }
    return out;
}

struct HintCase {
    const char* type;
    std::string_view key;
};

const HintCase kHints[] = {{"CarTutorial", keys::CarTutorial}, {"RobotTutorial", keys::RoboTutorial}};

std::string HintScene(const HintCase& c, bool panelActive = false) {
    return std::string(R"({"objects": [{"name": "Hint", "components": [{"type": ")") + c.type +
           R"(", "fields": {"Tutorial": "/Hint/Panel"}}], "children": [{"name": "Panel", "active": )" +
           (panelActive ? "true" : "false") + "}]}]}";
}

// The first time, the hint shows for 10 s and then records itself; from then on it stays
// hidden, also where the scene shows it.
TEST(OneTimeHintTest, ShowsForTenSecondsOnceAndThenNeverAgain) {
    for (const HintCase& c : kHints) {
        SCOPED_TRACE(c.type);
        HeadlessWorld w;
        w.AddScene("HintTest", HintScene(c));
        ASSERT_TRUE(w.Load("HintTest")) << w.errors();
        EXPECT_TRUE(ActiveSelf(w, "/Hint/Panel"));
        w.RunFor(9.94);
        EXPECT_EQ(w.world().prefs().GetInt(c.key), 0);
        EXPECT_TRUE(ActiveSelf(w, "/Hint/Panel"));
        w.RunFor(0.06);
        EXPECT_EQ(w.world().prefs().GetInt(c.key), 1);
        EXPECT_FALSE(ActiveSelf(w, "/Hint/Panel"));

        w.AddScene("HintShownTest", HintScene(c, /*panelActive=*/true));
        ASSERT_TRUE(w.Load("HintShownTest")) << w.errors();
        EXPECT_FALSE(ActiveSelf(w, "/Hint/Panel"));
        EXPECT_EQ(w.errors(), "");
    }
}

// Leaving the scene before the 10 s are up keeps the hint for next time.
TEST(OneTimeHintTest, LeavingEarlyShowsTheHintAgainNextTime) {
    for (const HintCase& c : kHints) {
        SCOPED_TRACE(c.type);
        HeadlessWorld w;
        w.AddScene("HintTest", HintScene(c));
        w.AddScene("ElsewhereTest", R"({"objects": []})");
        ASSERT_TRUE(w.Load("HintTest")) << w.errors();
        w.RunFor(5);
        ASSERT_TRUE(w.Load("ElsewhereTest"));
        w.RunFor(10);
        EXPECT_EQ(w.world().prefs().GetInt(c.key), 0);
        ASSERT_TRUE(w.Load("HintTest"));
        EXPECT_TRUE(ActiveSelf(w, "/Hint/Panel"));
    }
}

// A dialogue of four messages next to the level's task sequencer.
constexpr const char* kDialogueScene = R"({"objects": [
    {"name": "Tasks", "components": [{"type": "TaskController"}], "children": [{"name": "T1"}, {"name": "T2"}]},
    {"name": "Dialogue", "components": [{"type": "DialogueControllers", "fields": {"ChatMessagesContainer": "/Chat"}}]},
    {"name": "Chat", "children": [{"name": "M0", "active": false}, {"name": "M1"}, {"name": "M2", "active": false},
                                  {"name": "M3", "active": false}]}]})";

void TapSpace(HeadlessWorld& w) {
    w.Press(KeyCode::Space);
    w.Step();
    w.Release(KeyCode::Space);
    w.Step();
}

// Message 0 at the start, one more per press of the space key (held, it counts once), then
// one report of the end that advances the tasks; further presses do nothing.
TEST(DialogueControllersTest, PagesThroughTheMessagesAndReportsTheEndOnce) {
    HeadlessWorld w;
    w.AddScene("DialogueTest", kDialogueScene);
    ASSERT_TRUE(w.Load("DialogueTest")) << w.errors();
    EXPECT_EQ(w.Get<DialogueControllers>("/Dialogue")->ChatMessages.size(), 4u);
    EXPECT_EQ(ShownChildren(w, "/Chat"), "M0M1");  // the scene's own M1 is not hidden at start
    w.Press(KeyCode::Space);
    w.RunFor(0.5);
    EXPECT_EQ(ShownChildren(w, "/Chat"), "M1");
    w.Release(KeyCode::Space);
    w.Step();
    TapSpace(w);
    TapSpace(w);
    EXPECT_EQ(ShownChildren(w, "/Chat"), "M3");
    const int task = TaskController::instance->CurrentTaskNumber;
    EXPECT_EQ(task, 1);
    EXPECT_FALSE(w.log().Contains("Current Dialogue Has Been Completed"));

    for (int i = 0; i < 3; ++i)
        TapSpace(w);
    EXPECT_EQ(w.log().Count("Current Dialogue Has Been Completed"), 1u);
    EXPECT_EQ(w.log().Count("task updated called"), 1u);
    EXPECT_EQ(TaskController::instance->CurrentTaskNumber, task + 1);
    EXPECT_TRUE(w.Get<DialogueControllers>("/Dialogue")->IsCompleted);
    EXPECT_EQ(ShownChildren(w, "/Chat"), "M3");
    EXPECT_EQ(w.errors(), "");
}

// The text set shows its chosen text, or none, whatever the scene had on.
TEST(CurrentTextTest, ShowsTheChosenTextOrNone) {
    struct Case {
        const char* mode;
        int pick;
        const char* shown;
    };
    for (const Case& c : {Case{"Show", 2, "C"}, Case{"Show", 0, "A"}, Case{"Hide", 2, ""}}) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.pick));
        HeadlessWorld w;
        w.AddScene("TextSetTest", std::string(R"({"objects": [
            {"name": "Set", "components": [{"type": "CurrentText", "fields": {"ShowText": ")") +
                                      c.mode + R"(", "TextContainer": "/Texts", "TextNumToShow": )" +
                                      std::to_string(c.pick) + R"(}}]},
            {"name": "Texts", "children": [{"name": "A"}, {"name": "B"}, {"name": "C", "active": false}]}]})");
        ASSERT_TRUE(w.Load("TextSetTest")) << w.errors();
        EXPECT_EQ(ShownChildren(w, "/Texts"), c.shown);
        EXPECT_EQ(w.errors(), "");
    }
}

}  // namespace
}  // namespace ff::game
