#pragma once

#include "addons/ads_primary/MobAppOpenAd.h"
#include "addons/ads_sim/UtcTime.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace ff {
class World;
}

namespace ff::mobads {

// The network package's ready-made app-open manager: one per world, with its own unit. It
// keeps one app-open ad loaded, shows it when asked while it is fresh (under 4 hours) and
// loads the next when it is dismissed.
class MobAppOpenManager : public WorldSystem {
public:
    static constexpr SystemOrder kOrder{kPhaseNone, 880, "app-open manager"};  // see World.h
    explicit MobAppOpenManager(World& world) : world_(world) {}
    static MobAppOpenManager& Of(World& world);

    std::string unitId = kTestAppOpenUnit;

    // Loads one unless one is loaded or loading.
    void LoadAd();
    [[nodiscard]] bool IsAdAvailable() const;
    // Shows the ad when one is available and none is on screen; else nothing.
    void ShowAdIfAvailable();
    [[nodiscard]] bool isShowingAd() const { return showing_; }

private:
    World& world_;
    Ref<MobAppOpenAd> ad_;
    ads::UtcTime loadTime_;
    bool loading_ = false;
    bool showing_ = false;
};

}  // namespace ff::mobads
