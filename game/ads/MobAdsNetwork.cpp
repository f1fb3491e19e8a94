#include "game/ads/MobAdsNetwork.h"

namespace ff::game {

FF_REGISTER(MobAdsNetwork) {
    t.FF_OP(ShowInterstitial).FF_OP(ShowBanner);
}

void MobAdsNetwork::Awake() {
    instance.Claim(*this);
}

void MobAdsNetwork::ShowInterstitial() {
    world().log().Debug("MobAdsNetwork: interstitial requested");
}

void MobAdsNetwork::ShowBanner() {
    world().log().Debug("MobAdsNetwork: banner requested");
}

void MobAdsNetwork::ShowRewardedAd(std::function<void()> /*success*/, std::function<void()> /*fail*/) {
    world().log().Debug("MobAdsNetwork: rewarded video requested");
}

}  // namespace ff::game
