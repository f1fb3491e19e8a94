#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "game/core/SceneCatalogue.h"
#include "game/creatures/FollowPlayer.h"
#include "game/play/CheckHealth.h"
#include "game/play/gameManager.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

struct KillLevel {
    int level;
    const char* task;     // the task that holds the creatures
    const char* pack;     // their parent, under the task
    const char* counter;  // the counter's text, empty for a single kill
};

class KillLevelTest : public ::testing::TestWithParam<KillLevel> {};

// Each kill-count level bakes its mesh when it comes on, its wolves stand on it, and shooting
// every one of them dead (hits on their CheckHealth) counts each once and completes the level.
TEST_P(KillLevelTest, WolvesStandOnTheLevelsMeshAndTheLastKillCompletesIt) {
    const KillLevel& k = GetParam();
    HeadlessWorld w;
    w.world().GetSystem<ScreenSize>().Set(540, 960);
    w.world().prefs().SetInt(keys::FirstPlay, 1);
    w.world().prefs().SetInt(keys::Demo, 1);
    w.world().prefs().SetInt(keys::Level_Number, k.level);
    ASSERT_TRUE(w.Load(std::string(scenes::kGunPlay))) << w.errors();
    w.RunFor(0.5);
    const std::string root = "/Levels/GunLevels/Level" + std::to_string(k.level);
    GameObject* task = w.Find(root + "/Tasks/" + k.task);
    ASSERT_NE(task, nullptr);
    task->SetActive(true);  // as the task sequencer would, once the earlier tasks are done
    w.RunFor(0.5);
    EXPECT_GT(w.world().GetSystem<NavMeshSystem>().polygonCount(), 0);
    GameObject* pack = w.Find(root + "/Tasks/" + k.task + "/" + k.pack);
    ASSERT_NE(pack, nullptr);
    std::vector<CheckHealth*> wolves;
    for (CheckHealth* health : pack->GetComponentsInChildren<CheckHealth>()) {
        wolves.push_back(health);
        EXPECT_TRUE(health->GetComponent<NavMeshAgent>()->isOnNavMesh()) << health->gameObject().path();
        EXPECT_NE(health->GetComponent<FollowPlayer>(), nullptr) << health->gameObject().path();
    }
    ASSERT_FALSE(wolves.empty());
    const int total = static_cast<int>(wolves.size());
    for (int i = 0; i < total; ++i) {
        EXPECT_NE(gameManager::instance->gameStatus, GameStatus::LevelComplete) << i;
        while (!wolves[static_cast<std::size_t>(i)]->isOnce()) wolves[static_cast<std::size_t>(i)]->onHealhtCheck();
        w.RunFor(0.1);
        if (*k.counter != '\0') {
            EXPECT_EQ(w.Get<Text>(root + k.counter)->text, std::to_string(total) + "/" + std::to_string(i + 1));
        }
    }
    EXPECT_EQ(gameManager::instance->gameStatus, GameStatus::LevelComplete);
    EXPECT_EQ(w.errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Levels, KillLevelTest,
                         ::testing::Values(KillLevel{3, "Task1", "Pack", "/Tasks/Task1/Objective/Counter/Count"},
                                           KillLevel{6, "Task2", "Alpha", ""},
                                           KillLevel{9, "Task2", "Pack", "/Tasks/Task2/Objective/Counter/Count"},
                                           KillLevel{10, "Task3", "Pack", "/Tasks/Task3/Objective/Counter/Count"}));

}  // namespace
}  // namespace ff::game
