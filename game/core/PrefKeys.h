#pragma once

#include <array>
#include <string>
#include <string_view>

// Every key the game keeps in the preference store, named once. Keys are case-sensitive and
// two near names are two keys ("EquipeItem" is the gun store's, "EquipedItem" the character
// store's). An absent key reads 0.
namespace ff::game::keys {

// Progress through the gun-mode story levels.
inline constexpr std::string_view FirstPlay = "FirstPlay";
inline constexpr std::string_view Level_Number = "Level_Number";  // 1-based level to play next
inline constexpr std::string_view SceneNumber = "SceneNumber";    // level set; never written
inline constexpr std::string_view InfiniteBullets = "InfiniteBullets";

// Economy and stores.
inline constexpr std::string_view Cash = "Cash";
inline constexpr std::string_view EquipedItem = "EquipedItem";
inline constexpr std::string_view EquipedSaberItem = "EquipedSaberItem";
inline constexpr std::string_view EquipeItem = "EquipeItem";
inline constexpr std::string_view CurrentItem = "CurrentItem";
inline constexpr std::string_view Speed = "Speed";  // float

// Settings and one-time flags.
inline constexpr std::string_view FirstTime = "FirstTime";
inline constexpr std::string_view Music = "Music";
inline constexpr std::string_view Sound = "Sound";
inline constexpr std::string_view Vibration = "Vibration";
inline constexpr std::string_view G_Sound = "G_Sound";  // float
inline constexpr std::string_view G_Music = "G_Music";  // float
inline constexpr std::string_view Privacy = "Privacy";
inline constexpr std::string_view Consent = "Consent";
inline constexpr std::string_view RateUsDone = "RateUsDone";
inline constexpr std::string_view Demo = "Demo";
inline constexpr std::string_view CarTutorial = "CarTutorial";
inline constexpr std::string_view RoboTutorial = "RoboTutorial";
// The three switches a first run turns on (then "FirstTime" = 1), in the order they are written.
inline constexpr std::array<std::string_view, 3> FirstRunSwitches = {Music, Sound, Vibration};

// Key families: a prefix and numbers in plain decimal (no sign, no leading zeros). A negative
// number (a corrupt save, a bad scene index) has no key: it throws std::out_of_range naming the
// family, which the frame loop logs, so nothing is ever written under a key no screen reads.
// "levels_<set>_<index>" = 1: that level of that set is unlocked.
std::string Levels(int levelSet, int levelIndex);
// "BuyItem_<index>" = 1: the item is owned (shared by the gun and character stores).
std::string BuyItem(int index);
// "BuySaber_<index>" = 1: the saber is owned.
std::string BuySaber(int index);
// "<index>": written on every character or saber purchase, never read.
std::string ItemIndex(int index);

}  // namespace ff::game::keys
