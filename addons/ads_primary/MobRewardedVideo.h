#pragma once

#include "addons/ads_primary/MobFullScreenAd.h"
#include "addons/ads_sim/AdSignal.h"

namespace ff::mobads {

// A video that grants a reward when watched to its end. Events: loaded or failedToLoad after
// LoadAd; on Show, opening, then earnedReward (at the end only) and closed, or failedToShow.
// Closed before its end, it is a skip: closed without earnedReward.
class MobRewardedVideo final : public MobFullScreenAd {
    FF_CLASS(MobRewardedVideo, MobFullScreenAd)
public:
    static constexpr double kSeconds = 10;

    MobRewardedVideo(MobAds& sdk, std::string unitId)
        : MobFullScreenAd(sdk, "rewarded video", std::move(unitId), 1) {}

    void LoadAd(const AdRequest& request);
    void Show();

    ads::AdSignal<> loaded;
    ads::AdSignal<const AdError&> failedToLoad;
    ads::AdSignal<> opening;
    ads::AdSignal<const AdError&> failedToShow;
    ads::AdSignal<const Reward&> earnedReward;
    ads::AdSignal<> closed;

private:
    void Loaded() override { loaded.Emit(); }
    void LoadFailed(const AdError& error) override { failedToLoad.Emit(error); }
    void Opened() override { opening.Emit(); }
    void ShowFailed(const AdError& error) override { failedToShow.Emit(error); }
    void Ended(ads::AdEnd how) override;
};

}  // namespace ff::mobads
