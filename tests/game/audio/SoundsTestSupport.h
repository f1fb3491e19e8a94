#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/audio/SoundsManager.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {

inline constexpr const char* kWithManager = R"({"objects": [{"prefab": "prefabs/SoundsManager"}]})";
inline constexpr const char* kEmptyScene = R"({"objects": []})";

// The game's sound prefab and library in a small build list: the main menu and both level
// scenes bring a manager with them, the fourth scene has none.
class SoundsWorld : public HeadlessWorld {
public:
    static constexpr const char* kOther = "09_SoundsOther";

    SoundsWorld() {
        AddScene("02_MainMenu", kWithManager);
        AddScene("06_GunPlay", kWithManager);
        AddScene("07_SaberPlay", kWithManager);
        AddScene(kOther, kEmptyScene);
    }

    // The saved switches as an earlier run left them.
    void SaveSwitches(int music, int sound, int vibration) {
        world().prefs().SetInt("FirstTime", 1);
        world().prefs().SetInt("Music", music);
        world().prefs().SetInt("Sound", sound);
        world().prefs().SetInt("Vibration", vibration);
    }
    int Pref(const char* key) { return world().prefs().GetInt(key); }

    SoundsManager& manager() { return *SoundsManager::instance; }
    AudioSource& Source(const std::string& name) { return *Get<AudioSource>("/SoundsManager/Audio/" + name); }
    AudioRecorder& recorder() { return world().GetSystem<AudioSystem>().recorder(); }
    std::vector<std::string> lines() { return recorder().Lines(); }
    float listenerVolume() { return world().GetSystem<AudioSystem>().listenerVolume(); }
};

}  // namespace ff::game
