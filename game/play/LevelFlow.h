#pragma once

#include <string_view>

#include "engine/core/Engine.h"
#include "game/core/LoadingScreen.h"
#include "game/core/PrefKeys.h"

namespace ff::game {

// How a level's buttons sound: the sound manager's ButtonSound cue, or its ButtonSound
// source played straight.
enum class LevelClick { Cue, Source };
// What starts a level's music: the GamePlayMusic cue, or the music source switched on.
enum class LevelMusic { Cue, Source };

// Where the gun level and the saber level part ways in the flow they share (LevelFlow and
// LevelOffer). Every difference between the two in that flow is a column here, so it is read
// in one place.
struct LevelRules {
    std::string_view equippedKey;  // saved index of the player object to switch on
    int failDialog;                // the entry of Dialogs that says the level failed
    LevelClick click;
    LevelMusic music;
    std::string_view watchVideoLog;  // logged when the rewarded-video offer opens; empty: nothing
};

inline constexpr LevelRules kGunLevelRules{keys::EquipedItem, 3, LevelClick::Cue, LevelMusic::Cue,
                                           "Gameplay Rewarded Called"};
inline constexpr LevelRules kSaberLevelRules{keys::EquipedSaberItem, 1, LevelClick::Source, LevelMusic::Source,
                                             ""};

// The run of a level scene as both level managers play it, step for step: waking up, the
// dialogs hidden at the start, the watch-video button, the fail and revive routines, the
// pause rule, the end buttons and the loading screen they start. `M` is the manager
// (gameManager, SaberGameManager): both name these fields alike, and `M::kRules` says where
// they differ. What only one of them does (the gun level's story, timer, completion and
// progress) stays in that manager.
template <class M>
struct LevelFlow {
    // State Start, the first-run progress, time scale 1, 60 frames a second.
    static void Wake(M& m);
    // Switches on the player object at the saved equipped index. An index without an object
    // costs that object only: it is logged and the set-up goes on.
    static void ActivateEquippedPlayer(M& m);
    // Every dialog the scene gave is hidden; an empty entry is skipped.
    static void HideDialogs(M& m);
    // The level's music, and the sound and music switches applied, when a sound manager is there.
    static void StartMusic(M& m);
    // Each frame: the watch-video button is shown again once a reward has hidden it.
    static void ShowWatchVideoButton(M& m);

    // The level fails: a vibration, GameOver, and the fail routine (the sting, then the fail
    // dialog and an interstitial). Only from GamePlaying and once; false when refused. The
    // manager adds its own guards before.
    static bool Fail(M& m);
    // The revive offer: a vibration, then after 1 s its dialog over the HUD. The state stays.
    static void Revive(M& m);

    static void Click(M& m);
    static void Next(M& m);
    // The reload after whatever the manager undoes first.
    static void Retry(M& m);
    static void Resume(M& m);
    static void Menu(M& m);
    // From Start or GamePlaying only; refused, with nothing changed, when the scene has no
    // pause dialog (the game would freeze with no way back).
    static void Pause(M& m);
    // Starts the loading screen, remembering that a button started a load.
    static void LoadingScreen(M& m, SceneTarget scene, float timeToLoad);

private:
    static Routine MissionFailed(M& m);
    static Routine MissionRevive(M& m);
};

}  // namespace ff::game
