#pragma once

#include <functional>

#include "addons/ads_primary/MobFullScreenAd.h"
#include "addons/ads_sim/AdSignal.h"

namespace ff::mobads {

// A full-screen ad that grants a reward when watched to its end, loaded through
// MobAds::LoadRewardedInterstitial. On Show: presented, paid (the impression's value), then
// the reward callback (at the end only) and dismissed; or failedToPresent.
class MobRewardedInterstitial final : public MobFullScreenAd {
    FF_CLASS(MobRewardedInterstitial, MobFullScreenAd)
public:
    static constexpr double kSeconds = 8;

    MobRewardedInterstitial(MobAds& sdk, std::string unitId)
        : MobFullScreenAd(sdk, "rewarded interstitial", std::move(unitId), 1) {}

    void Show(std::function<void(const Reward&)> onReward);

    ads::AdSignal<const AdError&> failedToPresent;
    ads::AdSignal<> presented;
    ads::AdSignal<> dismissed;
    ads::AdSignal<const AdValue&> paid;

private:
    friend class MobAds;
    void Load(std::function<void(MobRewardedInterstitial*, const AdError*)> done);
    void Opened() override;
    void ShowFailed(const AdError& error) override { failedToPresent.Emit(error); }
    void Ended(ads::AdEnd how) override;

    std::function<void(const Reward&)> onReward_;
};

}  // namespace ff::mobads
