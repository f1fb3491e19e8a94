#include <gtest/gtest.h>

#include <string>

#include "addons/ads_sim/AdSimulation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "game/core/SceneCatalogue.h"
#include "game/play/gameManager.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

const std::string kScene(scenes::kLevelSelection);
constexpr int kLevels = 10;

std::string ButtonPath(int level) {
    return "/Canvas/LevelButtons/Level" + std::to_string(level);
}

bool Active(HeadlessWorld& w, const std::string& path) {
    GameObject* go = w.Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go != nullptr && go->activeInHierarchy();
}

// Which levels (1-based) can be pressed, and that exactly those hide their lock icon.
std::string Unlocked(HeadlessWorld& w) {
    std::string out;
    for (int level = 1; level <= kLevels; ++level) {
        const bool pressable = w.Get<Button>(ButtonPath(level))->interactable;
        EXPECT_EQ(Active(w, ButtonPath(level) + "/Lock"), !pressable) << level;
        if (pressable) out += std::to_string(level) + " ";
    }
    return out;
}

// Which levels show their selection highlight.
std::string Highlighted(HeadlessWorld& w) {
    std::string out;
    for (int level = 1; level <= kLevels; ++level) {
        if (Active(w, ButtonPath(level) + "/Highlight")) out += std::to_string(level) + " ";
    }
    return out;
}

// Completes the level the gun level scene is playing and moves on with its Next button.
void CompleteAndGoNext(HeadlessWorld& w) {
    ASSERT_TRUE(gameManager::instance);
    gameManager::instance->OnLevelComplete();
    w.RunFor(2.5);
    ASSERT_TRUE(w.Get<Button>("/Canvas/Dialogs/LevelComplete/Next")->Press());
    w.RunFor(7.1);
}

// A fresh save: only the first level can be chosen, the rest show their locks, and the play
// button waits, dimmed, for a choice. Every button says what it is.
TEST(LevelSelectionSceneTest, AFreshSaveOffersOnlyTheFirstLevel) {
    HeadlessWorld w;
    ASSERT_TRUE(w.Load(kScene)) << w.errors();
    EXPECT_EQ(w.world().prefs().GetInt(keys::Levels(0, 0)), 1);
    EXPECT_EQ(Unlocked(w), "1 ");
    EXPECT_EQ(Highlighted(w), "");
    EXPECT_TRUE(w.log().Contains("levels_____levels_0_0"));
    EXPECT_TRUE(w.log().Contains("levels__False___levels_0_9"));
    for (int level = 1; level <= kLevels; ++level) {
        EXPECT_EQ(w.Get<Text>(ButtonPath(level) + "/Number")->text, std::to_string(level));
        EXPECT_EQ(w.Get<Text>(ButtonPath(level) + "/Caption")->text, "Level");
    }
    EXPECT_EQ(w.Get<Text>("/Canvas/Title")->text, "Select Level");
    EXPECT_EQ(w.Get<Text>("/Canvas/Play/Label")->text, "Play");
    EXPECT_EQ(w.Get<Text>("/Canvas/Back/Label")->text, "Back");
    EXPECT_FALSE(w.Get<Button>("/Canvas/Play")->interactable);
    EXPECT_FALSE(w.Get<Animator>("/Canvas/Play")->enabled());

    // A locked level cannot be chosen; the play button stays as it was.
    EXPECT_FALSE(w.Get<Button>(ButtonPath(2))->Press());
    EXPECT_FALSE(w.world().prefs().HasKey(keys::Level_Number));
    EXPECT_FALSE(w.Get<Button>("/Canvas/Play")->Press());
    w.RunFor(6);
    EXPECT_EQ(w.world().activeScene().name(), kScene);

    // Back goes one build index down, to the gun store, in the next frame.
    ASSERT_TRUE(w.Get<Button>("/Canvas/Back")->Press());
    w.Step();
    EXPECT_EQ(w.world().activeScene().name(), scenes::kGunStore);
    EXPECT_EQ(w.errors(), "");
}

// Two levels completed in the gun level scene unlock the third. Choosing it saves it, moves
// the highlight there and arms the play button, which opens that level behind the loading
// screen after 2 + 3 s, also when the world was left stopped.
TEST(LevelSelectionSceneTest, AfterTwoCompletionsTheThirdLevelCanBeChosenAndPlayed) {
    HeadlessWorld w;
    // The loading screen's interstitial would hold the load for its length; the ads have tests of their own.
    ads::Simulation(w.world()).SetProfile(ads::FillProfile::NoFill);
    ASSERT_TRUE(w.Load(std::string(scenes::kGunPlay))) << w.errors();
    CompleteAndGoNext(w);
    CompleteAndGoNext(w);
    ASSERT_EQ(gameManager::instance->LevelNumber, 2);
    ASSERT_TRUE(w.Load(kScene)) << w.errors();
    EXPECT_EQ(Unlocked(w), "1 2 3 ");

    ASSERT_TRUE(w.Get<Button>(ButtonPath(1))->Press());
    ASSERT_TRUE(w.Get<Button>(ButtonPath(3))->Press());
    EXPECT_EQ(w.world().prefs().GetInt(keys::Level_Number), 3);
    EXPECT_EQ(Highlighted(w), "3 ");
    EXPECT_TRUE(w.Get<Button>("/Canvas/Play")->interactable);
    EXPECT_TRUE(w.Get<Animator>("/Canvas/Play")->enabled());

    Time::SetTimeScale(0);
    ASSERT_TRUE(w.Get<Button>("/Canvas/Play")->Press());
    EXPECT_TRUE(Active(w, "/Canvas/Loading"));
    w.RunFor(4.96);
    EXPECT_EQ(w.world().activeScene().name(), kScene);
    w.RunFor(0.1);
    EXPECT_EQ(w.world().activeScene().name(), scenes::kGunPlay);
    ASSERT_TRUE(gameManager::instance);
    EXPECT_EQ(gameManager::instance->LevelNumber, 2);
    EXPECT_TRUE(w.log().Contains("Level 3 of 10 starts: "));
    EXPECT_EQ(w.errors(), "");
}

}  // namespace
}  // namespace ff::game
