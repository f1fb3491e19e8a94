/*
 * Creates and owns the ad objects of one world and runs their events on that world's simulation.
 * Make keeps the owner in objects_ and hands out a raw pointer; AfterRoutines later frees what is
 * destroyed or has no Ref. A caller therefore has to take a Ref, or start a load, before the next
 * sweep.
 */
#include "addons/ads_primary/MobAds.h"

#include <algorithm>

#include "addons/ads_primary/MobAppOpenAd.h"
#include "addons/ads_primary/MobBanner.h"
#include "addons/ads_primary/MobInterstitial.h"
#include "addons/ads_primary/MobNativeAd.h"
#include "addons/ads_primary/MobRewardedInterstitial.h"
#include "addons/ads_primary/MobRewardedVideo.h"
#include "addons/ads_sim/AdSimulation.h"
#include "engine/core/World.h"

namespace ff::mobads {

MobAds::MobAds(World& world) : world_(world), sim_(ads::Simulation(world)) {}

// Defined here because freeing objects_ needs the full MobAd type, which the header only declares.
MobAds::~MobAds() = default;

MobAds& MobAds::Of(World& world) {
    return world.GetSystem<MobAds>();
}

void MobAds::Initialize(std::function<void(const InitializationStatus&)> done) {
    ++initializeCalls_;
    sim_.Post(sim_.InitDelay(), [this, done = std::move(done)] {
        InitializationStatus status;
        // Read when the delay is over, not at the call. initialized_ turns true even when the
        // network is out of reach; only status.ready tells the difference.
        status.ready = sim_.networkReachable();
        status.description = status.ready ? "ready" : "not ready: the network is not reachable";
        initialized_ = true;
        if (done) done(status);
    });
}

MobBanner* MobAds::CreateBanner(const std::string& unitId, AdSize size, AdPosition position) {
    return Make<MobBanner>(unitId, size, position);
}

MobInterstitial* MobAds::CreateInterstitial(const std::string& unitId) {
    return Make<MobInterstitial>(unitId);
}

MobRewardedVideo* MobAds::CreateRewardedVideo(const std::string& unitId) {
    return Make<MobRewardedVideo>(unitId);
}

MobNativeLoader* MobAds::CreateNativeLoader(const std::string& unitId) {
    return Make<MobNativeLoader>(unitId);
}

void MobAds::LoadRewardedInterstitial(const std::string& unitId, const AdRequest& /*request*/,
                                      std::function<void(MobRewardedInterstitial*, const AdError*)> done) {
    // Nobody holds the new object yet. Load queues its answer before returning, and the Ref in
    // that queued event carries the object through the sweeps until then.
    Make<MobRewardedInterstitial>(unitId)->Load(std::move(done));
}

void MobAds::LoadAppOpen(const std::string& unitId, ScreenOrientation orientation, const AdRequest& /*request*/,
                         std::function<void(MobAppOpenAd*, const AdError*)> done) {
    Make<MobAppOpenAd>(unitId)->Load(orientation, std::move(done));
}

void MobAds::RecordLoad(const MobAd& ad) {
    loads_.push_back({ad.format(), ad.unitId()});
}

// An empty unitId matches all units: after banner loads for a, a and b, asking for "banner" gives
// 3, and for "banner" with "a" gives 2.
int MobAds::LoadsOf(const std::string& format, const std::string& unitId) const {
    return static_cast<int>(std::count_if(loads_.begin(), loads_.end(), [&](const LoadRecord& r) {
        return r.format == format && (unitId.empty() || r.unitId == unitId);
    }));
}

// Compares addresses and never reads through the pointer, so it can be asked about an object that
// has already been freed.
bool MobAds::Holds(const MobAd* ad) const {
    return std::any_of(objects_.begin(), objects_.end(), [ad](const auto& o) { return o.get() == ad; });
}

void MobAds::AfterRoutines() {
    // An object still loading or on screen is held by its pending event or the overlay. One
    // that nobody holds is ended first, so a forgotten banner leaves the screen.
    std::erase_if(objects_, [](const std::unique_ptr<MobAd>& ad) {
        if (ad->tracker()->refs != 0 && !ad->destroyed()) return false;
        // Does nothing for an object destroyed earlier; for a forgotten one it runs the Destroyed
        // hook while the object is still whole.
        ad->Destroy();
        return true;
    });
}

}  // namespace ff::mobads
