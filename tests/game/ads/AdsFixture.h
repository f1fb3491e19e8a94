#pragma once

#include <map>
#include <string>

#include "addons/ads_primary/MobAds.h"
#include "addons/ads_second/QuilloAds.h"
#include "addons/ads_sim/AdSimulation.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/ads/QuilloAdsManager.h"
#include "tests/addons/ads_sim/ManualClock.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game::test {

// Field values as JSON text by field name: {{"bannerUsed", "false"}}.
using Fields = std::map<std::string, std::string>;

struct AdsWorldOptions {
    bool second = true;    // the second network's manager in the scene
    Fields hub;            // fields of the hub, over the fixture's own
    Fields secondFields;   // the same for the second network's manager
    std::string moreObjects;  // more scene objects, as JSON objects joined by commas
    ads::FillProfile profile = ads::FillProfile::Fill;
    bool reachable = true;
};

// A scene with the ad hub (with its native panel) and the second network's manager, and the
// networks answering as the profile says. Scene "AdsTest". The wall clock stands still until
// the test moves it.
class AdsWorld {
public:
    static constexpr const char* kScene = "AdsTest";
    static constexpr const char* kClose = "/AdOverlay/FullScreen/Close";

    explicit AdsWorld(const AdsWorldOptions& options = {});

    static std::string SceneJson(const AdsWorldOptions& options);
    // Loads the scene and lets the networks start and preload (1 s).
    bool Start();

    HeadlessWorld& hw() { return hw_; }
    World& world() { return hw_.world(); }
    ads::AdSimulation& sim() { return ads::Simulation(hw_.world()); }
    mobads::MobAds& primary() { return mobads::MobAds::Of(hw_.world()); }
    quillo::QuilloAds& quillo() { return quillo::QuilloAds::Of(hw_.world()); }
    MobAdsNetwork& hub() { return *MobAdsNetwork::instance; }
    QuilloAdsManager& second() { return *QuilloAdsManager::instance; }
    ads::test::ManualClock& clock() { return clock_; }

    [[nodiscard]] bool adOnScreen() { return sim().overlay().presenting(); }
    void CloseAd();
    float timeScale() { return hw_.world().time().timeScale(); }
    std::size_t Logged(const std::string& line) { return hw_.log().Count(line); }

private:
    HeadlessWorld hw_;
    ads::test::ManualClock clock_{hw_.world()};
    AdsWorldOptions options_;
};

// Counts the calls of a callback handed to the ads.
struct Calls {
    int n = 0;
    AdCallback callback() {
        return AdCallback([this] { ++n; });
    }
};

}  // namespace ff::game::test
