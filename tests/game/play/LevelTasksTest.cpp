#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/core/PrefKeys.h"
#include "game/play/Broom.h"
#include "game/play/TaskController.h"
#include "game/play/TaskOnTrigger.h"
#include "tests/game/play/GunLevelFixture.h"

namespace ff::game::test {
namespace {

// The player, a task list of `tasks` (the first shown) and the full-screen fader.
std::string TaskLevel(int tasks, const std::string& more = "") {
    std::string list;
    for (int i = 0; i < tasks; ++i)
        list += std::string(i == 0 ? "" : ", ") + R"({"name": "T)" + std::to_string(i) + R"(", "active": )" +
                (i == 0 ? "true" : "false") + "}";
    return R"({"name": "Hero", "tag": "Player", "position": [0, 1, 0], "components": [
        {"type": "CharacterController", "fields": {"radius": 0.4, "height": 1.8}},
        {"type": "GameController"}, {"type": "CheckTriggers"}]},
      {"name": "Tasks", "components": [{"type": "TaskController", "fields": {"Fader": "/FadeCanvas/Fader"}}],
       "children": [)" +
           list + R"(]},
      {"name": "FadeCanvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Fader", "components": [{"type": "Image", "fields": {"color": "#00000000"}}]},
        {"name": "Bar", "components": [{"type": "Image", "fields": {"type": "Filled", "fillAmount": 0}}]}]})" +
           (more.empty() ? "" : ", " + more);
}

// A trigger box of 1 m at (x, 1, 0), away from the player at the origin unless x is 0.
std::string Zone(const std::string& name, const std::string& tag, float x, const std::string& components = "") {
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + std::to_string(x) +
           R"(, 1, 0], "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}})" +
           (components.empty() ? "" : ", " + components) + "]}";
}

struct LevelWithTasks {
    explicit LevelWithTasks(int tasks, const std::string& more = "") : w(Options(tasks, more)) {
        loaded = w.Load();
    }
    static GunLevelOptions Options(int tasks, const std::string& more) {
        GunLevelOptions o;
        o.extraObjects = TaskLevel(tasks, more);
        return o;
    }
    TaskController& tasks() { return *w.hw().Get<TaskController>("/Tasks"); }
    float fade() { return w.hw().Get<Image>("/FadeCanvas/Fader")->color.a; }
    // The index of the one task shown, -1 for none, -2 for several.
    int shown() {
        int found = -1;
        const Transform& list = tasks().transform();
        for (int i = 0; i < list.childCount(); ++i) {
            if (!list.GetChild(i)->gameObject().activeSelf()) continue;
            if (found >= 0) return -2;
            found = i;
        }
        return found;
    }
    void MoveHeroTo(float x) { w.Find("/Hero")->transform().SetPosition(Vector3(x, 1, 0)); }

    GunLevelWorld w;
    bool loaded = false;
};

// Three tasks: the number becomes 1 before the first frame; an advance is opaque at 1 s and
// shows the next task about 0.1 s later while the screen clears, and is clear at 2 s.
TEST(TaskSequenceTest, AnAdvanceFadesOutSwitchesJustAfterOpaqueAndFadesIn) {
    LevelWithTasks l(3);
    ASSERT_TRUE(l.loaded) << l.w.hw().errors();
    TaskController& tasks = l.tasks();
    EXPECT_EQ(tasks.CurrentTaskNumber, 1);
    EXPECT_EQ(TaskController::instance.get(), &tasks);
    EXPECT_EQ(tasks.Tasks.size(), 3u);
    EXPECT_EQ(l.shown(), 0);

    tasks.TaskUpdate(1);
    EXPECT_EQ(tasks.CurrentTaskNumber, 2);
    l.w.hw().RunFor(1.0);
    EXPECT_FLOAT_EQ(l.fade(), 1);
    EXPECT_EQ(l.shown(), 0);
    l.w.hw().RunFor(0.06);
    EXPECT_EQ(l.shown(), 0);  // the switch waits 0.1 s into the fade back
    l.w.hw().RunFor(0.08);
    EXPECT_EQ(l.shown(), 1);
    EXPECT_LT(l.fade(), 1);
    l.w.hw().RunFor(0.9);
    EXPECT_FLOAT_EQ(l.fade(), 0);

    tasks.TaskUpdate(1);
    l.w.hw().RunFor(2.2);
    EXPECT_EQ(l.shown(), 2);
    EXPECT_TRUE(l.w.hw().log().Contains("task updated called"));
    EXPECT_EQ(l.w.hw().errors(), "");

    // One advance too many is said and changes nothing.
    tasks.TaskUpdate(1);
    l.w.hw().RunFor(2.2);
    EXPECT_EQ(l.shown(), 2);
    EXPECT_NE(l.w.hw().errors().find("no task 4 to show"), std::string::npos) << l.w.hw().errors();
}

// The delayed advance waits, fades out and switches while the screen is fully opaque.
TEST(TaskSequenceTest, TheDelayedAdvanceSwitchesWhileOpaque) {
    LevelWithTasks l(2);
    ASSERT_TRUE(l.loaded) << l.w.hw().errors();
    l.tasks().TaskUpdateWithDelay(0.5f);
    EXPECT_EQ(l.tasks().CurrentTaskNumber, 2);
    l.w.hw().RunFor(0.5);
    EXPECT_FLOAT_EQ(l.fade(), 0);
    // Frame by frame to the switch: on the frame the screen is opaque, 1.5 s after the call.
    double at = 0.5;
    while (l.shown() == 0 && at < 3) {
        l.w.hw().Step(0.02);
        at += 0.02;
    }
    EXPECT_NEAR(at, 1.5, 0.03);
    EXPECT_EQ(l.shown(), 1);
    EXPECT_FLOAT_EQ(l.fade(), 1);
    l.w.hw().RunFor(1.1);
    EXPECT_FLOAT_EQ(l.fade(), 0);
}

// Pausing the game freezes the fade.
TEST(TaskSequenceTest, TheFadeRunsInGameTime) {
    LevelWithTasks l(2);
    ASSERT_TRUE(l.loaded) << l.w.hw().errors();
    l.tasks().TaskUpdate(1);
    l.w.hw().RunFor(0.5);
    l.w.manager().Pause();
    const float half = l.fade();
    l.w.hw().RunFor(5);
    EXPECT_FLOAT_EQ(l.fade(), half);
    l.w.manager().Resume();
    l.w.hw().RunFor(1.7);
    EXPECT_EQ(l.shown(), 1);
}

// A zone advances once, however many bodies enter it.
TEST(TaskZoneTest, AZoneAdvancesOnceForEveryoneEntering) {
    LevelWithTasks l(3, Zone("Gate", "Untagged", 3, R"({"type": "TaskOnTrigger"})") + ", " +
                            R"({"name": "Crate", "position": [6, 1, 0], "components": [
                                {"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"isKinematic": true}}]})");
    ASSERT_TRUE(l.loaded) << l.w.hw().errors();
    l.MoveHeroTo(3);
    l.w.Find("/Crate")->transform().SetPosition(Vector3(3, 1, 0.2f));
    l.w.hw().RunFor(0.1);
    l.MoveHeroTo(-3);
    l.w.hw().RunFor(0.1);
    l.MoveHeroTo(3);
    l.w.hw().RunFor(2.5);
    EXPECT_TRUE(l.w.hw().Get<TaskOnTrigger>("/Gate")->TaskDone);
    EXPECT_EQ(l.tasks().CurrentTaskNumber, 2);
    EXPECT_EQ(l.shown(), 1);
}

struct TriggerCase {
    const char* name;
    const char* tag;
    GameStatus status;  // after entering
    bool hidden;        // the zone is hidden by it
    int taskNumber;
};

class PlayerTriggerTest : public ::testing::TestWithParam<TriggerCase> {};

// Named objects act on the player's trigger and hide; tagged zones complete or fail.
TEST_P(PlayerTriggerTest, TheNameOrTagOfTheZoneDecides) {
    const TriggerCase c = GetParam();
    LevelWithTasks l(2, Zone(c.name, c.tag, 3));
    ASSERT_TRUE(l.loaded) << l.w.hw().errors();
    l.w.SetPref(keys::Cash, 0);
    l.MoveHeroTo(3);
    l.w.hw().RunFor(0.1);
    l.MoveHeroTo(-3);
    l.w.hw().RunFor(0.1);
    l.MoveHeroTo(3);  // a second entry, where the zone is still there
    l.w.hw().RunFor(3.5);
    EXPECT_EQ(l.w.manager().gameStatus, c.status);
    EXPECT_EQ(!l.w.Find(std::string("/") + c.name)->activeSelf(), c.hidden);
    EXPECT_EQ(l.tasks().CurrentTaskNumber, c.taskNumber);
    EXPECT_EQ(l.w.Pref(keys::Cash), c.status == GameStatus::LevelComplete ? 100 : 0);  // completed once
    EXPECT_EQ(l.w.hw().errors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Zones, PlayerTriggerTest,
    ::testing::Values(TriggerCase{"LevelComplete", "Untagged", GameStatus::LevelComplete, true, 1},
                      TriggerCase{"LevelFail", "Untagged", GameStatus::GameOver, true, 1},
                      TriggerCase{"TaskUpdate", "Untagged", GameStatus::GamePlaying, true, 2},
                      TriggerCase{"Finish", "Win", GameStatus::LevelComplete, false, 1},
                      TriggerCase{"Lava", "LevelFail", GameStatus::GameOver, false, 1},
                      TriggerCase{"Bush", "Untagged", GameStatus::GamePlaying, false, 1}),
    [](const auto& p) { return std::string(p.param.name) + "_" + p.param.tag; });

// The sweep: a broom (kinematic, so it meets the static trash) with five trash objects and
// a step of 0.2 fills the bar to 1; the task changes 1.5 s after the last has shrunk away.
TEST(BroomTest, FiveTrashObjectsFillTheBarAndTheTaskChangesAfterTheLastShrinks) {
    std::string trash;
    for (int i = 0; i < 5; ++i)
        trash += std::string(i == 0 ? "" : ", ") + R"({"name": "Can)" + std::to_string(i) +
                 R"(", "tag": "Trash", "position": [)" + std::to_string(4 + 3 * i) +
                 R"(, 0.5, 8], "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}]})";
    LevelWithTasks l(2, R"({"name": "Garbage", "children": [)" + trash + R"(]},
      {"name": "Sweeper", "position": [0, 0.5, 8], "components": [
        {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [0.5, 0.5, 0.5]}},
        {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
        {"type": "Broom", "fields": {"GarbageContainer": "/Garbage", "taskController": "/Tasks",
                                     "ProgressFillImg": "/FadeCanvas/Bar", "ProgressVal": 0.2}}]})");
    ASSERT_TRUE(l.loaded) << l.w.hw().errors();
    Broom& broom = *l.w.hw().Get<Broom>("/Sweeper");
    EXPECT_EQ(broom.totalPatches, 5);
    Transform& sweeper = broom.transform();
    for (int i = 0; i < 5; ++i) {
        sweeper.SetPosition(Vector3(static_cast<float>(4 + 3 * i), 0.5f, 8));
        l.w.hw().RunFor(0.2);
        // Brushing the same can again counts nothing.
        sweeper.SetPosition(Vector3(static_cast<float>(3 * i), 0.5f, 8));
        l.w.hw().RunFor(0.1);
        sweeper.SetPosition(Vector3(static_cast<float>(4 + 3 * i), 0.5f, 8));
        l.w.hw().RunFor(0.1);
    }
    // The last can was touched 0.4 s ago; it shrinks for 1 s.
    l.w.hw().RunFor(0.7);
    EXPECT_EQ(broom.Progress, 5);
    EXPECT_EQ(l.w.Find("/Garbage/Can4")->transform().localScale(), Vector3::zero);
    l.w.hw().RunFor(1.34);  // 1.42 s after the can was gone
    EXPECT_EQ(l.shown(), 0);
    l.w.hw().RunFor(0.2);
    EXPECT_EQ(l.shown(), 1);
    EXPECT_FLOAT_EQ(l.w.hw().Get<Image>("/FadeCanvas/Bar")->fillAmount, 1);
}

// A level that completes itself: after its delay, unless the level failed first.
TEST(AutoLevelCompleteTest, CompletesAfterItsDelayUnlessTheLevelFailed) {
    for (const bool failFirst : {false, true}) {
        LevelWithTasks l(1, R"({"name": "End", "active": false, "components": [{"type": "AutoLevelComplete", "fields": {"Delay": 2}}]})");
        ASSERT_TRUE(l.loaded) << l.w.hw().errors();
        if (failFirst) l.w.manager().OnLevelFail();
        l.w.Find("/End")->SetActive(true);
        l.w.hw().RunFor(1.9);
        EXPECT_NE(l.w.manager().gameStatus, GameStatus::LevelComplete);
        l.w.hw().RunFor(0.2);
        EXPECT_EQ(l.w.manager().gameStatus, failFirst ? GameStatus::GameOver : GameStatus::LevelComplete);
    }
}

// A timed task advances once after its delay; one set done in the scene never does.
TEST(AutoTaskUpdateTest, AdvancesOnceAfterItsDelayUnlessAlreadyDone) {
    for (const bool done : {false, true}) {
        LevelWithTasks l(2, std::string(R"({"name": "Clock", "components": [{"type": "AutoTaskUpdate", "fields": {"Delay": 3, "IsOnce": )") +
                                (done ? "true" : "false") + "}}]}");
        ASSERT_TRUE(l.loaded) << l.w.hw().errors();
        l.w.hw().RunFor(2.9);
        EXPECT_EQ(l.tasks().CurrentTaskNumber, 1);
        l.w.hw().RunFor(0.2);
        EXPECT_EQ(l.tasks().CurrentTaskNumber, done ? 1 : 2);
    }
}

}  // namespace
}  // namespace ff::game::test
