/*
 * Turns the base class's hooks into signals the game can subscribe to, on an object that can be
 * loaded again after each showing.
 */
#pragma once

#include "addons/ads_primary/MobFullScreenAd.h"
#include "addons/ads_sim/AdSignal.h"

namespace ff::mobads {

// A full-screen ad between screens. Events: loaded or failedToLoad after LoadAd; on Show,
// opening then closed, or failedToShow.
class MobInterstitial final : public MobFullScreenAd {
    FF_CLASS(MobInterstitial, MobFullScreenAd)
public:
    static constexpr double kSeconds = 5;

    // The last argument is the lifetime in hours: from one hour after loading, IsLoaded is false.
    MobInterstitial(MobAds& sdk, std::string unitId) : MobFullScreenAd(sdk, "interstitial", std::move(unitId), 1) {}

    void LoadAd(const AdRequest& request);
    void Show();

    ads::AdSignal<> loaded;
    ads::AdSignal<const AdError&> failedToLoad;
    ads::AdSignal<> opening;
    ads::AdSignal<> closed;
    ads::AdSignal<const AdError&> failedToShow;
    ads::AdSignal<> clicked;

private:
    // These two replace the base versions that serve LoadThen, so a failed load does not destroy
    // the ad and LoadAd can be called again.
    void Loaded() override { loaded.Emit(); }
    void LoadFailed(const AdError& error) override { failedToLoad.Emit(error); }
    void Opened() override { opening.Emit(); }
    void ShowFailed(const AdError& error) override { failedToShow.Emit(error); }
    void Clicked() override { clicked.Emit(); }
    void Ended(ads::AdEnd) override { closed.Emit(); }
};

}  // namespace ff::mobads
