/*
 * Plays an interstitial that grants a reward: Show passes its look and length to the base class's
 * Present, and the overrides turn opening and ending into signals and the reward callback.
 */
#include "addons/ads_primary/MobRewardedInterstitial.h"

namespace ff::mobads {

FF_REGISTER(MobRewardedInterstitial) {}

// Exactly one argument of done is non-null: this ad on success, the error on failure.
void MobRewardedInterstitial::Load(std::function<void(MobRewardedInterstitial*, const AdError*)> done) {
    LoadThen([this, done = std::move(done)](const AdError* error) { done(error ? nullptr : this, error); });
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
    // An empty callback is allowed: a completed ad then emits dismissed alone.
    if (how == ads::AdEnd::Completed && onReward_) onReward_(Reward{});
    dismissed.Emit();
}

}  // namespace ff::mobads
