#include <gtest/gtest.h>

#include <string>

#include "game/core/SceneCatalogue.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

// The build list and the catalogue the code loads by agree, index for index.
TEST(SceneCatalogueTest, TheBuildListHasTheCatalogueOrder) {
    HeadlessWorld w;
    SceneManager& scenes = w.world().scenes();
    const std::pair<int, std::string_view> order[] = {
        {scenes::kMainMenuIndex, scenes::kMainMenu},
        {scenes::kModeSelectionIndex, scenes::kModeSelection},
        {scenes::kGunSelectionIndex, scenes::kGunSelection},
        {scenes::kSaberSelectionIndex, scenes::kSaberSelection},
        {scenes::kGunPlayIndex, scenes::kGunPlay},
        {scenes::kSaberPlayIndex, scenes::kSaberPlay},
        {scenes::kGunStoreIndex, scenes::kGunStore},
        {scenes::kLevelSelectionIndex, scenes::kLevelSelection},
        {scenes::kGunPlayIndex, scenes::kGamePlayOldName},
        {scenes::kMainMenuIndex, scenes::kMainMenuOldName},
    };
    for (const auto& [index, name] : order)
        EXPECT_EQ(scenes.GetBuildIndex(std::string(name)), index) << name;
    EXPECT_EQ(scenes.sceneCountInBuildSettings(), 9);
    // The level-selection screen goes back one index, to the swipe gun store.
    EXPECT_EQ(scenes::kLevelSelectionIndex - 1, scenes::kGunStoreIndex);
}

// Every scene of the build loads without a problem, by name and by index.
TEST(SceneCatalogueTest, EveryBuildSceneLoads) {
    HeadlessWorld w;
    const std::vector<std::string> names = w.world().scenes().buildList();
    for (std::size_t i = 0; i < names.size(); ++i) {
        w.world().scenes().LoadScene(static_cast<int>(i));
        w.Step();
        EXPECT_EQ(w.world().activeScene().name(), names[i]);
        EXPECT_EQ(w.world().activeScene().buildIndex(), static_cast<int>(i));
    }
    EXPECT_EQ(w.errors(), "");
}

// An old name loads the scene it stands for, which keeps its own name.
TEST(SceneCatalogueTest, AliasesLoadTheSceneTheyName) {
    HeadlessWorld w;
    w.world().scenes().LoadScene(std::string(scenes::kGamePlayOldName));
    w.Step();
    EXPECT_EQ(w.world().activeScene().name(), scenes::kGunPlay);
    w.world().scenes().LoadScene(std::string(scenes::kMainMenuOldName));
    w.Step();
    EXPECT_EQ(w.world().activeScene().name(), scenes::kMainMenu);
    EXPECT_EQ(w.errors(), "");
}

}  // namespace
}  // namespace ff::game
