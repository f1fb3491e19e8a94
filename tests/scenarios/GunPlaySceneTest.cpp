#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "addons/ads_sim/AdSimulation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Services.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundsManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/SceneCatalogue.h"
#include "game/play/gameManager.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

const std::string kScene(scenes::kGunPlay);

gameManager& Manager(HeadlessWorld& w) {
    return *w.Get<gameManager>("/GameManager");
}

// The shipped scene loads cleanly and starts the first story level with the first player.
TEST(GunPlaySceneTest, AFirstRunStartsLevelOne) {
    HeadlessWorld w;
    ASSERT_TRUE(w.Load(kScene)) << w.errors();
    w.RunFor(1);
    EXPECT_EQ(w.errors(), "");
    gameManager& m = Manager(w);
    EXPECT_EQ(m.gameStatus, GameStatus::GamePlaying);
    EXPECT_EQ(m.AllLevelsData.size(), 10u);
    EXPECT_EQ(m.StoryTxt.size(), 10u);
    EXPECT_TRUE(w.Active("/Levels/GunLevels/Level1"));
    EXPECT_FALSE(w.Active("/Levels/GunLevels/Level2"));
    EXPECT_TRUE(w.Active("/Players/Player0"));
    EXPECT_FALSE(w.Active("/Players/Player1"));
    EXPECT_TRUE(w.Active("/Canvas/HUD"));
    EXPECT_FALSE(w.Active("/Canvas/HUD/TimeUi"));  // level 1 has no time limit
    EXPECT_TRUE(w.log().Contains("Level 1 of 10 starts: "));
    // The story panel closes at once, so the story types on the HUD where it is read; the
    // level music plays through the manager.
    EXPECT_FALSE(w.Active("/Canvas/Story"));
    EXPECT_TRUE(w.Active("/Canvas/HUD/StoryLine"));
    EXPECT_FALSE(w.Get<Text>("/Canvas/HUD/StoryLine")->text.empty());
    ASSERT_TRUE(SoundsManager::instance);
    EXPECT_TRUE(SoundsManager::instance->GamePlayMusic->isPlaying());
}

// Level 2 has a 90 s limit: the timer shows and counts; the pause button freezes it and its
// dialog's buttons work; a fail shows the fail dialog.
TEST(GunPlaySceneTest, TheSecondLevelRunsItsCountdownAndThePauseDialogWorks) {
    HeadlessWorld w;
    w.world().prefs().SetInt(keys::FirstPlay, 1);
    w.world().prefs().SetInt(keys::Level_Number, 2);
    ASSERT_TRUE(w.Load(kScene)) << w.errors();
    w.RunFor(14.9);  // 75.08 s left
    EXPECT_TRUE(w.Active("/Canvas/HUD/TimeUi"));
    EXPECT_EQ(w.Get<Text>("/Canvas/HUD/TimeUi/Timer")->text.substr(0, 5), "01:15");
    w.PressButton("/Canvas/HUD/Pause");
    EXPECT_TRUE(w.Active("/Canvas/Dialogs/Pause"));
    w.RunFor(20);
    EXPECT_EQ(w.Get<Text>("/Canvas/HUD/TimeUi/Timer")->text.substr(0, 5), "01:15");
    w.PressButton("/Canvas/Dialogs/Pause/Setting");
    EXPECT_TRUE(SoundsManager::instance->Settings->activeSelf());
    w.PressButton("/Canvas/Dialogs/Pause/Resume");
    w.RunFor(80);  // past the limit
    EXPECT_EQ(Manager(w).gameStatus, GameStatus::GameOver);
    EXPECT_TRUE(w.Active("/Canvas/Dialogs/LevelFailed"));
    // The time ran out: the fail dialog's banner shows the time-over title.
    EXPECT_EQ(w.Get<Image>("/Canvas/Dialogs/LevelFailed/Banner")->sprite.get(),
              w.assets().Get<Sprite>("gunplay/sprites/TimeOverTitle"));
    EXPECT_EQ(w.Get<Text>("/Canvas/HUD/TimeUi/Timer")->text.substr(0, 6), "00:00:");
    EXPECT_EQ(w.errors(), "");
}

// The desktop player draws the HUD from these rectangles: the timer at the top centre and the
// pause button in the top-right corner, apart and on screen.
TEST(GunPlaySceneTest, TheTimerAndThePauseButtonSitAtTheTopOfAPortraitScreen) {
    HeadlessWorld w;
    w.world().GetSystem<ScreenSize>().Set(540, 960);
    ASSERT_TRUE(w.Load(kScene)) << w.errors();
    const Rect timer = w.Find("/Canvas/HUD/TimeUi/Timer")->GetComponent<RectTransform>()->screenRect();
    const Rect pause = w.Find("/Canvas/HUD/Pause")->GetComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(timer.center().x, 270, 1);
    EXPECT_GT(timer.yMin(), 800);
    EXPECT_LE(timer.yMax(), 960);
    EXPECT_GT(pause.xMin(), timer.xMax());
    EXPECT_LE(pause.xMax(), 540);
    EXPECT_GT(pause.yMin(), 800);
}

// Two runs of the game over the same save file, as two launches of the program: the level
// completed in the first is followed by the next one in the second.
TEST(GunPlaySceneTest, ASecondRunPlaysTheLevelAfterTheOneCompleted) {
    // A folder of this process's own: two test runs at once must not share the save file.
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("gunplay_two_runs_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::filesystem::path file = dir / Preferences::kFileName;
    {
        HeadlessWorld first;
        first.world().UsePreferences(Preferences::OpenFile(file, first.world().log()));
        ASSERT_TRUE(first.Load(kScene)) << first.errors();
        Manager(first).OnCoinsCount(7);
        Manager(first).OnLevelComplete();
        first.RunFor(3);
        EXPECT_TRUE(first.Active("/Canvas/Dialogs/LevelComplete"));
        EXPECT_EQ(first.Get<Text>("/Canvas/Dialogs/LevelComplete/TotalCoins")->text, "107");
    }
    HeadlessWorld second;
    second.world().UsePreferences(Preferences::OpenFile(file, second.world().log()));
    ASSERT_TRUE(second.Load(kScene)) << second.errors();
    EXPECT_EQ(Manager(second).LevelNumber, 1);
    EXPECT_TRUE(second.Active("/Levels/GunLevels/Level2"));
    EXPECT_EQ(second.world().prefs().GetInt(keys::Cash), 107);
    EXPECT_EQ(second.world().prefs().GetInt(keys::Levels(0, 1)), 1);
    EXPECT_TRUE(second.log().Contains("Level 2 of 10 starts: "));
    std::filesystem::remove_all(dir);
}

// Next on the completion dialog reloads the scene behind the loading panel; the new manager
// plays the next level, and the sound manager carries over.
TEST(GunPlaySceneTest, NextReloadsTheSceneWithTheNextLevel) {
    HeadlessWorld w;
    ASSERT_TRUE(w.Load(kScene)) << w.errors();
    SoundsManager* sounds = SoundsManager::instance.get();
    Manager(w).OnLevelComplete();
    w.RunFor(2.5);
    w.PressButton("/Canvas/Dialogs/LevelComplete/Next");
    EXPECT_TRUE(w.Active("/Canvas/Loading"));
    w.RunFor(7.1);
    EXPECT_EQ(w.world().activeScene().name(), kScene);
    EXPECT_EQ(Manager(w).LevelNumber, 1);
    EXPECT_EQ(gameManager::instance.get(), &Manager(w));
    EXPECT_EQ(SoundsManager::instance.get(), sounds);
    EXPECT_EQ(w.errors(), "");
}

// Menu and Next pressed in one frame on the completion dialog: the first load wins and the
// second routine ends with the old scene. The sound manager carries over with the main
// menu's music.
TEST(GunPlaySceneTest, MenuAndNextInOneFrameLoadTheMenuOnce) {
    HeadlessWorld w;
    ASSERT_TRUE(w.Load(kScene)) << w.errors();
    SoundsManager* sounds = SoundsManager::instance.get();
    Manager(w).OnLevelComplete();
    w.RunFor(2.5);
    w.PressButton("/Canvas/Dialogs/LevelComplete/Menu");
    w.PressButton("/Canvas/Dialogs/LevelComplete/Next");
    w.RunFor(7.1);
    EXPECT_EQ(w.world().activeScene().name(), scenes::kMainMenu);
    w.RunFor(7.1);
    EXPECT_EQ(w.world().activeScene().name(), scenes::kMainMenu);
    ASSERT_EQ(SoundsManager::instance.get(), sounds);
    EXPECT_EQ(sounds->MusicSource.get(), sounds->MainMenuMusic.get());
    EXPECT_TRUE(sounds->MainMenuMusic->isPlaying());
    EXPECT_FALSE(sounds->GamePlayMusic->isPlaying());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(w.errors(), "");
}

// The settings panel opened from the pause dialog belongs to the persistent manager: it
// stays open over the next scenes, and the music switched off there stays off in the main
// menu and back in the level (whose own copy of the manager goes at once).
TEST(GunPlaySceneTest, TheSettingsPanelAndItsSwitchesCarryAcrossLoads) {
    HeadlessWorld w;
    // The loading screen's interstitial would hold the load for its length; the ads have tests of their own.
    ads::Simulation(w.world()).SetProfile(ads::FillProfile::NoFill);
    ASSERT_TRUE(w.Load(kScene)) << w.errors();
    SoundsManager* sounds = SoundsManager::instance.get();
    w.PressButton("/Canvas/HUD/Pause");
    w.PressButton("/Canvas/Dialogs/Pause/Setting");
    sounds->MusicToggle->SetIsOn(false);
    EXPECT_EQ(w.world().prefs().GetInt(keys::Music), 0);
    EXPECT_FALSE(sounds->GamePlayMusic->isPlaying());
    w.PressButton("/Canvas/Dialogs/Pause/Menu");
    w.RunFor(7.1);
    ASSERT_EQ(w.world().activeScene().name(), scenes::kMainMenu);
    EXPECT_TRUE(sounds->Settings->activeInHierarchy());
    EXPECT_FALSE(sounds->MainMenuMusic->isPlaying());
    EXPECT_FALSE(sounds->MusicToggle->isOn());

    w.world().scenes().LoadScene(std::string(scenes::kGamePlayOldName));
    w.RunFor(0.5);
    ASSERT_EQ(w.world().activeScene().name(), kScene);
    EXPECT_EQ(SoundsManager::instance.get(), sounds);
    EXPECT_EQ(sounds->MusicSource.get(), sounds->GamePlayMusic.get());
    EXPECT_FALSE(sounds->GamePlayMusic->isPlaying());
    EXPECT_TRUE(sounds->Settings->activeInHierarchy());
    EXPECT_EQ(w.world().prefs().GetInt(keys::Music), 0);
    EXPECT_EQ(w.errors(), "");
}

// A save that points outside the scene (a level past the last, an item with no player): the
// faults are logged once each, not every frame, and the pause dialog still leads out.
TEST(GunPlaySceneTest, ABadSaveIsLoggedAndThePauseDialogStillLeadsOut) {
    HeadlessWorld w;
    w.world().prefs().SetInt(keys::FirstPlay, 1);
    w.world().prefs().SetInt(keys::Level_Number, 11);
    w.world().prefs().SetInt(keys::EquipedItem, 7);
    ASSERT_TRUE(w.Load(kScene)) << w.errors();
    w.RunFor(5);
    // The player object, then the level record at the start and in the frames: one line each.
    EXPECT_EQ(w.log().Count(LogLevel::Error), 3u) << w.errors();
    EXPECT_EQ(gameManager::instance.get(), &Manager(w));
    w.PressButton("/Canvas/HUD/Pause");
    w.PressButton("/Canvas/Dialogs/Pause/Menu");
    w.RunFor(7.1);
    EXPECT_EQ(w.world().activeScene().name(), scenes::kMainMenu);
}

// The river crossing's two banks each offer the revive. A video watched from its dialog closes
// the dialog and stops its countdown, so the level plays on rather than failing seconds after
// the video; the other bank's offer then counts down anew and, left alone, fails the level.
TEST(GunPlaySceneTest, AReviveWatchedForPlaysOnAndTheNextOfferCountsAgain) {
    HeadlessWorld w;
    w.world().prefs().SetInt(keys::FirstPlay, 1);
    w.world().prefs().SetInt(keys::Level_Number, 5);
    ASSERT_TRUE(w.Load(kScene)) << w.errors();
    w.RunFor(1.5, 0.05);  // the networks start and preload
    gameManager& m = Manager(w);
    GameObject* player = w.Find("/Players/Player0");
    ASSERT_NE(player, nullptr);
    const auto fallInto = [&](const char* hazard) {
        GameObject* water = w.Find(std::string("/Levels/GunLevels/Level5/Hazards/") + hazard);
        ASSERT_NE(water, nullptr) << hazard;
        player->transform().SetPosition(water->transform().position());
        w.RunFor(1.3, 0.05);
        ASSERT_TRUE(w.Active("/Canvas/Dialogs/Revive")) << hazard;
        EXPECT_EQ(m.gameStatus, GameStatus::GamePlaying);
    };
    fallInto("RiverWest");
    w.PressButton("/Canvas/Dialogs/Revive/WatchVideo");
    w.PressButton("/Canvas/Dialogs/PermissionForAd/Yes");
    w.Step(0.05);
    ASSERT_TRUE(ads::Simulation(w.world()).overlay().presenting());
    w.RunFor(ads::Simulation(w.world()).overlay().secondsLeft() + 0.3, 0.05);
    EXPECT_TRUE(m.Revived);
    EXPECT_FALSE(w.Active("/Canvas/Dialogs/Revive"));
    EXPECT_FALSE(w.Active("/Canvas/Dialogs/PermissionForAd"));
    EXPECT_TRUE(w.Active("/Canvas/HUD"));
    w.RunFor(12, 0.05);
    EXPECT_EQ(m.gameStatus, GameStatus::GamePlaying);
    EXPECT_EQ(Time::timeScale(), 1);

    fallInto("RiverEast");
    EXPECT_FALSE(m.Revived);
    w.RunFor(10.5, 0.05);
    EXPECT_EQ(m.gameStatus, GameStatus::GameOver);
}

}  // namespace
}  // namespace ff::game
