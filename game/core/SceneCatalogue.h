#pragma once

#include <string_view>

// The scenes of the build, in build order, and the other names the game's code loads or
// compares. assets/build.json lists the same order; its aliases map the old names.
namespace ff::game::scenes {

// Build indices of the seven scenes of the player's path.
inline constexpr int kSplashIndex = 0;
inline constexpr int kMainMenuIndex = 1;
inline constexpr int kModeSelectionIndex = 2;
inline constexpr int kGunSelectionIndex = 3;
inline constexpr int kSaberSelectionIndex = 4;
inline constexpr int kGunPlayIndex = 5;
inline constexpr int kSaberPlayIndex = 6;
// After the seven: the level-selection screen's back move (one index down) reaches the store.
inline constexpr int kGunStoreIndex = 7;
inline constexpr int kLevelSelectionIndex = 8;

inline constexpr std::string_view kMainMenu = "02_MainMenu";
inline constexpr std::string_view kModeSelection = "03_Mode Selection";
inline constexpr std::string_view kGunSelection = "04_Gun Selection";
inline constexpr std::string_view kSaberSelection = "05_Saber Selection";
inline constexpr std::string_view kGunPlay = "06_GunPlay";
inline constexpr std::string_view kSaberPlay = "07_SaberPlay";

// Names outside the seven-scene order. The level-selection screen loads "05_GamePlay" and the
// swipe gun store "MainMenu" and "LevelSelection"; build.json makes the first two aliases of
// "06_GunPlay" and "02_MainMenu".
inline constexpr std::string_view kGamePlayOldName = "05_GamePlay";
inline constexpr std::string_view kMainMenuOldName = "MainMenu";
inline constexpr std::string_view kLevelSelection = "LevelSelection";
inline constexpr std::string_view kGunStore = "08_GunStore";
// Compared by the music holder; no scene has this name.
inline constexpr std::string_view kGamePlayMusicHolderName = "06_GamePlay";

}  // namespace ff::game::scenes
