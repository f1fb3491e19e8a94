#pragma once

#include <functional>

#include "engine/core/Engine.h"

namespace ff::game {

// The primary ad network's hub. For now only the calls the level and loading screens make;
// they log and return at once, which is all their callers rely on.
class MobAdsNetwork : public Behaviour {
    FF_CLASS(MobAdsNetwork, Behaviour)
public:
    // The first hub stays through every scene load; a later one is gone before it enables.
    static inline Singleton<MobAdsNetwork, SurvivingLoads(kDestroyLaterInAwake)> instance{
        "MobAdsNetwork::instance"};

    void ShowInterstitial();
    void ShowBanner();
    // A rewarded video: `success` once it was watched to the end, `fail` when it could not be
    // shown. The stand-in has no video, so neither is called (the offer stays open).
    void ShowRewardedAd(std::function<void()> success, std::function<void()> fail);

    void Awake() override;
};

}  // namespace ff::game
