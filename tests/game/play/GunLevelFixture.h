#pragma once

#include <string>
#include <vector>

#include "addons/ads_sim/FillProfile.h"
#include "engine/platform/Application.h"
#include "game/play/gameManager.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game::test {

// One story level of the small gun level scene: its story and its time limit (0: none).
struct StoryLevel {
    std::string story;
    float seconds = 0;
};

struct GunLevelOptions {
    std::vector<StoryLevel> levels;  // empty: ten short levels without a time limit
    int players = 2;
    bool adHub = true;  // the ad hub in the scene, on an object of its own (it outlives the scene)
    ads::FillProfile adFill = ads::FillProfile::NoFill;  // what the ad networks answer
    bool reachable = true;
    int levelChildren = -1;         // children of the level root; -1: one per level
    int storyTexts = -1;            // entries of StoryTxt; -1: one per level
    std::vector<std::string> omit;  // manager fields the scene leaves empty (one-line ones)
    std::string extraObjects;       // more root objects, JSON, joined after the others
};

// A gun level scene written small: the manager, a level root with one child per level, the
// players, the HUD with the timer, the five dialogs, the story panel and the loading panel.
// Scene "GunLevelTest".
class GunLevelWorld {
public:
    static constexpr const char* kScene = "GunLevelTest";
    static constexpr const char* kInterstitial = "MobAdsNetwork: interstitial requested";

    explicit GunLevelWorld(GunLevelOptions options = {});

    // Loads the level scene in a frame of `step` seconds (the manager reads the saved progress
    // and its first tick runs in that frame).
    bool Load(double step = 0.02);

    HeadlessWorld& hw() { return hw_; }
    gameManager& manager();
    GameObject* Find(std::string_view path) { return hw_.Find(path); }
    bool Active(std::string_view path);
    std::string TextAt(std::string_view path);
    int Pref(std::string_view key) { return hw_.world().prefs().GetInt(key); }
    void SetPref(std::string_view key, int value) { hw_.world().prefs().SetInt(key, value); }
    std::size_t Interstitials() { return hw_.log().Count(kInterstitial); }
    // The 0-based index of the one active level child, or -1.
    int ActiveLevel();
    void Press(std::string_view buttonPath);

    static std::string SceneJson(const GunLevelOptions& options);

private:
    HeadlessWorld hw_;
    GunLevelOptions options_;
};

}  // namespace ff::game::test
