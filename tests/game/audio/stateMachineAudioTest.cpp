/*
 * Drives an animator through two sound-playing states and compares the play and stop lines
 * recorded for the sound sources with an expected list. The fixture registers the controller and
 * its preset, then builds three scenes around the same wolf object: one with the sounds manager,
 * one without it, and one with it at build index 4. Each test loads a scene first, then triggers
 * the animator and reads back what was recorded. The first test expects exact order; the second
 * expects silence.
 */
#include "game/audio/stateMachineAudio.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "game/audio/SoundsManager.h"
#include "tests/game/audio/SoundsTestSupport.h"

namespace ff::game {
namespace {

// Idle, then on the trigger a howl state (the default sound) and a bark state (a preset),
// each left before its clip ends, then back to idle.
constexpr const char* kWolfLibrary = R"({"assets": [
  {"id": "soundtest/Bark", "kind": "stateMachineAudio", "fields": {"wolfSound": "bark"}},
  {"id": "soundtest/Wolf", "kind": "AnimatorController", "fields": {
    "parameters": [{"name": "Call", "type": "Trigger"}],
    "layers": [{"name": "Base", "stateMachine": {"defaultState": "Idle", "states": [
      {"name": "Idle", "transitions": [{"destination": "Howl", "hasExitTime": false,
                                        "conditions": [{"parameter": "Call", "mode": "If"}]}]},
      {"name": "Howl", "length": 0.5, "behaviours": [{"type": "stateMachineAudio"}],
       "transitions": [{"destination": "Bark"}]},
      {"name": "Bark", "length": 0.1, "behaviours": [{"preset": "soundtest/Bark"}],
       "transitions": [{"destination": "Idle"}]}]}}]}}
]})";

constexpr const char* kWolf =
    R"({"name": "Wolf", "components": [{"type": "Animator", "fields": {"controller": "soundtest/Wolf"}}]})";

class WolfWorld : public SoundsWorld {
public:
    WolfWorld() {
        // An EXPECT, since gtest's fatal ASSERT macros cannot be used in a constructor; a failure
        // is reported and set-up carries on.
        EXPECT_TRUE(AddLibrary("library/soundtest.json", kWolfLibrary).empty()) << errors();
        const std::string withWolf =
            std::string(R"({"objects": [{"prefab": "prefabs/SoundsManager"}, )") + kWolf + "]}";
        AddScene("02_MainMenu", withWolf);
        AddScene("09_WolfAlone", std::string(R"({"objects": [)") + kWolf + "]}");
        // The saber store's place in the build: fill the list up to it, then take it over.
        for (int i = 0; world().scenes().sceneCountInBuildSettings() <= 4; ++i)
            AddScene("09_Filler" + std::to_string(i), kEmptyScene);
        // The loop ends with at least five scenes in the list, so index 4 exists here. Reusing the
        // name found there gives the wolf scene that index.
        saberStore = world().scenes().buildList()[4];
        AddScene(saberStore, withWolf);
    }
    // Calls the wolf, then runs through both states; what each source did, in order.
    std::vector<std::string> CallTheWolf() {
        // Drops whatever loading the scene recorded, so the result covers this call alone.
        recorder().Clear();
        Get<Animator>("/Wolf")->SetTrigger("Call");
        // Thirteen frames of 0.1 s against state lengths of 0.5 s and 0.1 s: the run must outlast
        // the bark state, or its closing stop would be missing.
        RunFor(1.3, 0.1);
        return lines();
    }
    std::string saberStore;
};

TEST(stateMachineAudioTest, EachStatePlaysItsCreatureSoundWhileItLasts) {
    WolfWorld w;
    ASSERT_TRUE(w.Load("02_MainMenu")) << w.errors();
    EXPECT_EQ(w.CallTheWolf(), (std::vector<std::string>{
                                   "play /SoundsManager/Audio/WolfHowl sounds/WolfHowl",
                                   "stop /SoundsManager/Audio/WolfHowl sounds/WolfHowl",
                                   "play /SoundsManager/Audio/WolfBark sounds/WolfBark",
                                   "stop /SoundsManager/Audio/WolfBark sounds/WolfBark",
                               }));
    EXPECT_EQ(w.log().Count(LogLevel::Error), 0u) << w.errors();
}

TEST(stateMachineAudioTest, SilentInTheSaberStoreAndWithoutAManager) {
    WolfWorld w;
    ASSERT_TRUE(w.Load("09_WolfAlone")) << w.errors();
    EXPECT_EQ(w.CallTheWolf(), std::vector<std::string>{});
    ASSERT_TRUE(w.Load(w.saberStore)) << w.errors();
    // With the manager present and the index confirmed as 4, the silence below cannot be put down
    // to a missing manager.
    ASSERT_TRUE(SoundsManager::instance);
    ASSERT_EQ(w.world().activeScene().buildIndex(), 4);
    EXPECT_EQ(w.CallTheWolf(), std::vector<std::string>{});
    EXPECT_EQ(w.log().Count(LogLevel::Error), 0u) << w.errors();
}

}  // namespace
}  // namespace ff::game
