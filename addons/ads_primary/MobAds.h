#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addons/ads_primary/MobAdTypes.h"
#include "engine/core/WorldSystem.h"

namespace ff {
class World;
}

namespace ff::ads {
class AdSimulation;
}

namespace ff::mobads {

class MobAd;
class MobBanner;
class MobInterstitial;
class MobRewardedVideo;
class MobRewardedInterstitial;
class MobAppOpenAd;
class MobNativeLoader;

// The primary ad network's SDK, simulated: initialisation, banners, interstitials, rewarded
// videos, rewarded interstitials, app-open ads and native ads. Every answer comes later, in
// the frame's routine phase, as the world's fill profile decides (addons/ads_sim). One per
// world: MobAds::Of(world).
class MobAds : public WorldSystem {
public:
    static constexpr SystemOrder kOrder{kPhaseAfterRoutines, 260, "primary ad network"};  // see World.h
    explicit MobAds(World& world);
    ~MobAds() override;
    static MobAds& Of(World& world);

    // `done` comes once, after the network's delay, with whether it could reach its servers.
    // Each call gets its own answer.
    void Initialize(std::function<void(const InitializationStatus&)> done);
    [[nodiscard]] bool initialized() const { return initialized_; }
    // On a phone this asks the system to pause the app while a full-screen ad is up; the
    // simulated ads always do (see MobFullScreenAd).
    void SetIosAppPauseOnBackground(bool pause) { iosPauseOnBackground_ = pause; }
    [[nodiscard]] bool iosAppPauseOnBackground() const { return iosPauseOnBackground_; }

    MobBanner* CreateBanner(const std::string& unitId, AdSize size, AdPosition position);
    MobInterstitial* CreateInterstitial(const std::string& unitId);
    MobRewardedVideo* CreateRewardedVideo(const std::string& unitId);
    MobNativeLoader* CreateNativeLoader(const std::string& unitId);
    // `done` gets the ad, or the error, once.
    void LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                  std::function<void(MobRewardedInterstitial*, const AdError*)> done);
    void LoadAppOpen(const std::string& unitId, ScreenOrientation orientation, const AdRequest& request,
                     std::function<void(MobAppOpenAd*, const AdError*)> done);

    // ---- what the network saw, for tests ----
    struct LoadRecord {
        std::string format;  // "interstitial", "banner" ...
        std::string unitId;
    };
    [[nodiscard]] const std::vector<LoadRecord>& loads() const { return loads_; }
    [[nodiscard]] int LoadsOf(const std::string& format, const std::string& unitId = {}) const;
    [[nodiscard]] int initializeCalls() const { return initializeCalls_; }
    [[nodiscard]] std::size_t liveObjects() const { return objects_.size(); }

    // ---- for the network's objects ----
    template <class T, class... Args>
    T* Make(Args&&... args) {
        auto owned = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T* raw = owned.get();
        objects_.push_back(std::move(owned));
        return raw;
    }
    [[nodiscard]] ads::AdSimulation& sim() { return sim_; }
    [[nodiscard]] World& world() { return world_; }
    int NextSerial() { return ++serial_; }
    int NextAdvert() { return advert_++; }
    void RecordLoad(const MobAd& ad);
    // Whether the network still has that object (it may have let it go).
    [[nodiscard]] bool Holds(const MobAd* ad) const;

    // Lets go of what is destroyed or no longer held.
    void AfterRoutines() override;

private:
    World& world_;
    ads::AdSimulation& sim_;
    std::vector<std::unique_ptr<MobAd>> objects_;
    std::vector<LoadRecord> loads_;
    bool initialized_ = false;
    bool iosPauseOnBackground_ = false;
    int initializeCalls_ = 0;
    int serial_ = 0;
    int advert_ = 0;
};

}  // namespace ff::mobads
