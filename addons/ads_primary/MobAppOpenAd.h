#pragma once

#include <functional>

#include "addons/ads_primary/MobFullScreenAd.h"
#include "addons/ads_sim/AdSignal.h"

namespace ff::mobads {

// A full-screen ad for the moment the app comes to the front, loaded through
// MobAds::LoadAppOpen; the network serves it for up to 4 hours after it loads. On Show:
// presented, impression, then dismissed; or failedToPresent.
class MobAppOpenAd final : public MobFullScreenAd {
    FF_CLASS(MobAppOpenAd, MobFullScreenAd)
public:
    static constexpr double kSeconds = 5;
    static constexpr double kLifetimeHours = 4;

    MobAppOpenAd(MobAds& sdk, std::string unitId)
        : MobFullScreenAd(sdk, "app-open ad", std::move(unitId), kLifetimeHours) {}

    void Show();

    ads::AdSignal<> dismissed;
    ads::AdSignal<const AdError&> failedToPresent;
    ads::AdSignal<> presented;
    ads::AdSignal<> impression;

private:
    friend class MobAds;
    void Load(ScreenOrientation orientation, std::function<void(MobAppOpenAd*, const AdError*)> done);
    void Opened() override {
        presented.Emit();
        impression.Emit();
    }
    void ShowFailed(const AdError& error) override { failedToPresent.Emit(error); }
    void Ended(ads::AdEnd) override { dismissed.Emit(); }

    ScreenOrientation orientation_ = ScreenOrientation::Portrait;
};

}  // namespace ff::mobads
