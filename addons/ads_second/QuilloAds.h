#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "addons/ads_second/QuilloBanner.h"
#include "addons/ads_second/QuilloListeners.h"
#include "addons/ads_sim/UtcTime.h"
#include "engine/core/WorldSystem.h"

namespace ff {
class World;
}

namespace ff::ads {
class AdSimulation;
}

namespace ff::quillo {

// The second ad network's SDK, simulated: initialise with a game id, then load and show
// placements by name, each answer going to the listener given with the request in a later
// routine phase. A placement loaded once shows once, within an hour. Placements whose names
// hold "Rewarded" are rewarded videos (10 s); the others are interstitials (5 s); both can
// be closed early, which completes them as skipped. One per world: QuilloAds::Of(world).
class QuilloAds : public WorldSystem {
public:
    static constexpr SystemOrder kOrder{kPhaseNone, 870, "second ad network"};  // see World.h
    static constexpr double kInterstitialSeconds = 5;
    static constexpr double kRewardedSeconds = 10;
    static constexpr double kLifetimeHours = 1;

    explicit QuilloAds(World& world);
    static QuilloAds& Of(World& world);

    [[nodiscard]] bool isInitialized() const { return initialized_; }
    // Phones only: the desktop has no such network.
    [[nodiscard]] bool isSupported() const;
    // One of the listener's two answers comes after the network's delay.
    void Initialize(const std::string& gameId, bool testMode, Listener<QuilloInitializationListener> listener);
    [[nodiscard]] bool testMode() const { return testMode_; }
    [[nodiscard]] const std::string& gameId() const { return gameId_; }

    void Load(const std::string& placementId, Listener<QuilloLoadListener> listener);
    void Show(const std::string& placementId, Listener<QuilloShowListener> listener);
    [[nodiscard]] bool IsReady(const std::string& placementId) const;

    [[nodiscard]] QuilloBanner& banner() { return banner_; }

    // ---- what the network saw, for tests ----
    [[nodiscard]] int LoadsOf(const std::string& placementId) const;
    [[nodiscard]] int initializeCalls() const { return initializeCalls_; }

private:
    World& world_;
    ads::AdSimulation& sim_;
    QuilloBanner banner_;
    bool initialized_ = false;
    bool testMode_ = false;
    std::string gameId_;
    int initializeCalls_ = 0;
    std::unordered_map<std::string, ads::UtcTime> ready_;  // placement -> when it loaded
    std::vector<std::string> loads_;
};

}  // namespace ff::quillo
