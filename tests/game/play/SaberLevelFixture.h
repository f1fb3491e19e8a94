#pragma once

#include <string>
#include <string_view>

#include "game/play/SaberGameManager.h"
#include "game/weapons/SaberLightController.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game::test {

struct SaberLevelOptions {
    int sabers = 3;
    bool reachable = true;
};

// The saber level scene written small: the sound manager's prefab, the ad hub on an object of
// its own (it outlives the scene; its networks answer with nothing), the manager, the light controller (blades extending in 0.2 s) with its ignition source, an
// orthographic camera, one saber per index (a blade with a LightInstance and one mesh), the
// gauge and the colour image, the dialogs (pause, failed with a revive button, revive offer
// with the watch-video button, the video question, no-connection, the reward notice) and the
// loading panel. Scene "SaberLevelTest".
class SaberLevelWorld {
public:
    static constexpr const char* kScene = "SaberLevelTest";
    static constexpr const char* kInterstitial = "MobAdsNetwork: interstitial requested";

    explicit SaberLevelWorld(SaberLevelOptions options = {});

    // Loads the scene in one frame of `step` seconds.
    bool Load(double step = 0.02);

    HeadlessWorld& hw() { return hw_; }
    SaberGameManager& manager();
    SaberLightController& light();
    bool Active(std::string_view path);
    int Pref(std::string_view key) { return hw_.world().prefs().GetInt(key); }
    void SetPref(std::string_view key, int value) { hw_.world().prefs().SetInt(key, value); }
    std::size_t Interstitials() { return hw_.log().Count(kInterstitial); }
    void Press(std::string_view buttonPath);
    // Lit (or not) through the light controller's button operation.
    void Light(bool on) { light().OnSaberLigthShoot(on); }
    float BladeHeight(int saber = 0);

    static std::string SceneJson(const SaberLevelOptions& options);

private:
    HeadlessWorld hw_;
    SaberLevelOptions options_;
};

}  // namespace ff::game::test
