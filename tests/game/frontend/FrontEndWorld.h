#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "game/frontend/Experience.h"
#include "game/frontend/RateUs.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {

// A start of the game for the front end's tests. The counts of a run of the app start again;
// with a save file, the save is kept between starts as on the device.
class FrontEndWorld : public HeadlessWorld {
public:
    FrontEndWorld() { ResetRun(); }
    explicit FrontEndWorld(const std::filesystem::path& save) {
        ResetRun();
        world().UsePreferences(Preferences::OpenFile(save, world().log()));
    }
    static void ResetRun() {
        RateUs::RateUsCount = 0;
        Experience::IsOnce = false;
    }

    bool Active(const std::string& path) {
        GameObject* go = Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go != nullptr && go->activeInHierarchy();
    }
    // A click as the player makes it: pressed and let go at the centre of the object's
    // rectangle, so a panel in front takes it instead.
    void Click(const std::string& path) {
        GameObject* go = Find(path);
        ASSERT_NE(go, nullptr) << path;
        ASSERT_TRUE(go->activeInHierarchy()) << path << " is hidden";
        SetMouse(go->GetComponent<RectTransform>()->screenRect().center());
        MouseButton(0, true);
        Step();
        MouseButton(0, false);
        Step();
    }
    int Pref(std::string_view key) { return world().prefs().GetInt(key); }
    const std::string& scene() { return world().activeScene().name(); }
    std::size_t Plays(std::string_view source) {
        return world().GetSystem<AudioSystem>().recorder().Count(AudioEventKind::Play, source);
    }
};

}  // namespace ff::game
