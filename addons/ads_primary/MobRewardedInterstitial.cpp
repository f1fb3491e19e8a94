#include "addons/ads_primary/MobRewardedInterstitial.h"

namespace ff::mobads {

FF_REGISTER(MobRewardedInterstitial) {}

void MobRewardedInterstitial::Load(std::function<void(MobRewardedInterstitial*, const AdError*)> done) {
    loadDone_ = std::move(done);
    BeginLoad();
}

void MobRewardedInterstitial::Loaded() {
    if (auto done = std::exchange(loadDone_, nullptr)) done(this, nullptr);
}

void MobRewardedInterstitial::LoadFailed(const AdError& error) {
    if (auto done = std::exchange(loadDone_, nullptr)) done(nullptr, &error);
    Destroy();  // the caller never held it
}

void MobRewardedInterstitial::Show(std::function<void(const Reward&)> onReward) {
    onReward_ = std::move(onReward);
    Present({.format = "Rewarded interstitial",
             .headline = "A reward at the end of this ad",
             .background = {0.28f, 0.14f, 0.30f, 1},
             .seconds = kSeconds,
             .rewarded = true});
}

void MobRewardedInterstitial::Opened() {
    presented.Emit();
    paid.Emit(AdValue{1500, "USD"});
}

void MobRewardedInterstitial::Ended(ads::AdEnd how) {
    if (how == ads::AdEnd::Completed && onReward_) onReward_(Reward{});
    dismissed.Emit();
}

}  // namespace ff::mobads
