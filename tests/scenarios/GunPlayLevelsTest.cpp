#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/SceneEnvironment.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "game/core/SceneCatalogue.h"
#include "game/play/TaskController.h"
#include "game/play/gameManager.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

// The gun level standing at a saved level, as a returning player starts it.
struct SavedLevel {
    explicit SavedLevel(int level) {
        w.world().GetSystem<ScreenSize>().Set(540, 960);
        w.world().prefs().SetInt(keys::FirstPlay, 1);
        w.world().prefs().SetInt(keys::Demo, 1);
        w.world().prefs().SetInt(keys::Level_Number, level);
        loaded = w.Load(std::string(scenes::kGunPlay));
        root = "/Levels/GunLevels/Level" + std::to_string(level);
        // The first level keeps its tasks in the part that the demo holds back on first play.
        tasks = root + (level == 1 ? "/Game/Tasks" : "/Tasks");
    }
    bool Active(const std::string& path) {
        GameObject* go = w.Find(path);
        return go != nullptr && go->activeInHierarchy();
    }
    HeadlessWorld w;
    bool loaded = false;
    std::string root;
    std::string tasks;
};

class EveryLevelTest : public ::testing::TestWithParam<int> {};

// Each level starts on its own first task, with its objective line on screen, its task list
// as the one the sequencer serves, its fog, and no other level's content.
TEST_P(EveryLevelTest, StartsOnItsFirstTaskWithItsObjectiveShowing) {
    SavedLevel l(GetParam());
    ASSERT_TRUE(l.loaded) << l.w.errors();
    l.w.RunFor(0.5);
    ASSERT_TRUE(l.Active(l.root));
    for (int other = 1; other <= 10; ++other) {
        if (other == GetParam()) continue;
        EXPECT_FALSE(l.Active("/Levels/GunLevels/Level" + std::to_string(other))) << other;
    }
    ASSERT_TRUE(TaskController::instance);
    TaskController& tasks = *TaskController::instance;
    EXPECT_EQ(tasks.gameObject().path(), l.tasks);
    EXPECT_EQ(tasks.CurrentTaskNumber, 1);
    EXPECT_GE(tasks.Tasks.size(), 1u);
    EXPECT_TRUE(l.Active(l.tasks + "/Task1"));
    EXPECT_FALSE(l.Active(l.tasks + "/Task2"));
    Text* line = l.w.Get<Text>(l.tasks + "/Task1/Objective/Panel/Line");
    ASSERT_NE(line, nullptr);
    EXPECT_GT(line->text.size(), 10u);
    const SceneEnvironment& own = *l.w.Get<SceneEnvironment>(l.root);
    const SceneRenderSettings& applied = l.w.world().GetSystem<SceneRenderSettings>();
    EXPECT_EQ(applied.fog, own.fog);
    EXPECT_EQ(applied.fogEndDistance, own.fogEndDistance);
    EXPECT_EQ(l.w.errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevelTest, ::testing::Range(1, 11));

// No two levels share a first objective: each gives the player something else to do.
TEST(GunPlayLevelsTest, TheTenFirstObjectivesDiffer) {
    std::set<std::string> lines;
    for (int level = 1; level <= 10; ++level) {
        SavedLevel l(level);
        ASSERT_TRUE(l.loaded) << l.w.errors();
        lines.insert(l.w.Get<Text>(l.tasks + "/Task1/Objective/Panel/Line")->text);
    }
    EXPECT_EQ(lines.size(), 10u);
}

// A fresh save opens the farm as the guided demo, without its tasks and coins; the demo's
// Play reloads into the real level.
TEST(GunPlayLevelsTest, TheFirstPlayIsTheDemoAndItsPlayStartsTheRealFarm) {
    HeadlessWorld w;
    w.world().GetSystem<ScreenSize>().Set(540, 960);
    ASSERT_TRUE(w.Load(std::string(scenes::kGunPlay))) << w.errors();
    w.RunFor(3.5);
    const auto active = [&w](const std::string& path) {
        GameObject* go = w.Find(path);
        return go != nullptr && go->activeInHierarchy();
    };
    EXPECT_TRUE(active("/Levels/GunLevels/Level1/Demo/DemoGame"));
    EXPECT_FALSE(active("/Levels/GunLevels/Level1/Game"));
    EXPECT_FALSE(TaskController::instance);
    ASSERT_TRUE(active("/Levels/GunLevels/Level1/Demo/DemoGame/Hud/TapBtn"));
    ASSERT_TRUE(w.Get<Button>("/Levels/GunLevels/Level1/Demo/DemoGame/Hud/TapBtn")->Press());
    w.RunFor(1.1);
    ASSERT_TRUE(active("/Levels/GunLevels/Level1/Demo/DemoGame/CompletePopup"));
    ASSERT_TRUE(w.Get<Button>("/Levels/GunLevels/Level1/Demo/DemoGame/CompletePopup/Next")->Press());
    w.RunFor(0.5);
    EXPECT_EQ(w.world().prefs().GetInt(keys::Demo), 1);
    EXPECT_TRUE(active("/Levels/GunLevels/Level1/Game/Tasks/Task1"));
    EXPECT_FALSE(active("/Levels/GunLevels/Level1/Demo/DemoGame"));
    EXPECT_EQ(w.errors(), "");
}

// The pasture's trail: the HUD counts the checkpoints reached, each once, and each one's coin
// counts 10; the last one moves the task on to the pen.
TEST(GunPlayLevelsTest, TheCheckpointTrailCountsEachCheckpointAndItsCoinOnce) {
    SavedLevel l(2);
    ASSERT_TRUE(l.loaded) << l.w.errors();
    Transform& player = l.w.Find("/Players/Player0")->transform();
    Text& shown = *l.w.Get<Text>("/Canvas/HUD/Checkpoints");
    Text& coins = *l.w.Get<Text>("/Canvas/HUD/Coins/Count");
    l.w.RunFor(0.2);
    EXPECT_EQ(shown.text, "4 / 0");
    const Vector3 trail[] = {{0, 0.1f, 5}, {-10, 0.1f, 5}, {-10, 0.1f, 17}, {-10, 0.1f, 26}};
    for (int i = 0; i < 4; ++i) {
        player.SetPosition(trail[i]);
        l.w.RunFor(0.1);
        EXPECT_EQ(shown.text, "4 / " + std::to_string(i + 1));
        EXPECT_EQ(coins.text, std::to_string(10 * (i + 1)));
        EXPECT_TRUE(l.Active(l.root + "/Trail/CP" + std::to_string(i + 1) + "/Flag"));
    }
    player.SetPosition(trail[0]);  // back to the first: it counts no more
    l.w.RunFor(0.1);
    EXPECT_EQ(shown.text, "4 / 4");
    l.w.RunFor(1.2);
    EXPECT_TRUE(l.Active(l.tasks + "/Task2/PenGate"));
    EXPECT_EQ(l.w.errors(), "");
}

// The quarry's pit: falling in sets the player back on safe ground and offers the revive while
// the level still runs; the offer's countdown running out fails the level.
TEST(GunPlayLevelsTest, APitOffersTheReviveAndItsCountdownFailsTheLevel) {
    SavedLevel l(6);
    ASSERT_TRUE(l.loaded) << l.w.errors();
    Transform& player = l.w.Find("/Players/Player0")->transform();
    l.w.RunFor(0.5);
    player.SetPosition(Vector3(-6, 0.1f, 4));  // into the pit
    l.w.RunFor(0.1);
    EXPECT_LT((player.position() - Vector3(0, 0, 0)).magnitude(), 0.5f);
    gameManager& m = *gameManager::instance;
    EXPECT_EQ(m.gameStatus, GameStatus::GamePlaying);
    l.w.RunFor(1.2);
    EXPECT_TRUE(l.Active("/Canvas/Dialogs/Revive"));
    EXPECT_FALSE(l.Active("/Canvas/Dialogs/LevelFailed"));
    l.w.RunFor(10);
    EXPECT_EQ(m.gameStatus, GameStatus::GameOver);
    l.w.RunFor(1.2);
    EXPECT_TRUE(l.Active("/Canvas/Dialogs/LevelFailed"));
    EXPECT_EQ(l.w.errors(), "");
}

}  // namespace
}  // namespace ff::game
