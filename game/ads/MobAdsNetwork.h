#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// The primary ad network's hub. For now only the calls the level and loading screens make;
// they log and return at once, which is all their callers rely on.
class MobAdsNetwork : public Behaviour {
    FF_CLASS(MobAdsNetwork, Behaviour)
public:
    static inline Ref<MobAdsNetwork> instance;

    void ShowInterstitial();
    void ShowBanner();

    void Awake() override;
};

}  // namespace ff::game
