/*
 * Keeps an app-open ad in hand: LoadAd fetches it, ShowAdIfAvailable presents it, and its
 * dismissal starts the next load. loading_ is true from request to answer, showing_ from presented
 * to dismissed. A failed load is only logged, so the next attempt needs another call to LoadAd.
 */
#include "addons/ads_primary/MobAppOpenManager.h"

#include "addons/ads_primary/MobAds.h"
#include "addons/ads_sim/AdSimulation.h"
#include "engine/core/World.h"

namespace ff::mobads {

MobAppOpenManager& MobAppOpenManager::Of(World& world) {
    return world.GetSystem<MobAppOpenManager>();
}

void MobAppOpenManager::LoadAd() {
    // An ad past its lifetime does not count as available, so a call then replaces it.
    if (loading_ || IsAdAvailable()) return;
    loading_ = true;
    MobAds::Of(world_).LoadAppOpen(unitId, ScreenOrientation::Portrait, AdRequest{},
                                   [this](MobAppOpenAd* ad, const AdError* error) {
                                       loading_ = false;
                                       if (error != nullptr || ad == nullptr) {
                                           world_.log().Warning("app-open manager: no ad (" +
                                                                (error ? error->ToString() : std::string("none")) + ")");
                                           return;
                                       }
                                       // This Ref keeps the network from letting the ad go after
                                       // the callback returns.
                                       ad_ = ad;
                                       loadTime_ = ads::Simulation(world_).UtcNow();
                                       ad->presented.Add(this, [this] { showing_ = true; });
                                       ad->failedToPresent.Add(this, [this](const AdError&) { showing_ = false; });
                                       ad->dismissed.Add(this, [this] {
                                           showing_ = false;
                                           // Must come before LoadAd, which would otherwise find
                                           // the shown ad still fresh and return without loading.
                                           ad_ = nullptr;
                                           LoadAd();
                                       });
                                   });
}

bool MobAppOpenManager::IsAdAvailable() const {
    // An ad 3.9 hours old is available; at exactly 4 it is not.
    return ad_ && ads::Simulation(world_).UtcNow().HoursSince(loadTime_) < MobAppOpenAd::kLifetimeHours;
}

void MobAppOpenManager::ShowAdIfAvailable() {
    if (!IsAdAvailable() || showing_) return;
    ad_->Show();
}

}  // namespace ff::mobads
