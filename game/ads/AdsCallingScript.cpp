/*
 * Passes scene-triggered operations on to the ad hub. Apart from ChangeScene, which goes straight
 * to the scene loader, each operation hands WithHub a small lambda that calls one hub method. The
 * script keeps no state, so whether an ad appears is decided in the hub.
 */
#include "game/ads/AdsCallingScript.h"

#include "game/ads/MobAdsNetwork.h"

namespace ff::game {

FF_REGISTER(AdsCallingScript) {
    t.FF_OP(ChangeScene)
        .FF_OP(ShowBanner)
        .FF_OP(HideBanner)
        .FF_OP(ShowCustomBanner)
        .FF_OP(HideCustomBanner)
        .FF_OP(ShowInterstitialAd)
        .FF_OP(ShowRewardedAd)
        .FF_OP(ShowRewawrdedInterstitialAd)
        .FF_OP(ShowAppOpenAd)
        .FF_OP(ShowNativeAd)
        .FF_OP(HideNativeAd);
}

namespace {

// Looks the hub up afresh on each call, so a script that outlives or precedes the hub holds no
// stale pointer.
template <class F>
void WithHub(F&& call) {
    if (MobAdsNetwork::instance) call(*MobAdsNetwork::instance);
}

}  // namespace

void AdsCallingScript::ChangeScene(std::string sceneName) {
    Scenes::LoadScene(sceneName);
}

void AdsCallingScript::ShowBanner() {
    WithHub([](MobAdsNetwork& hub) { hub.ShowBanner(); });
}
void AdsCallingScript::HideBanner() {
    WithHub([](MobAdsNetwork& hub) { hub.HideBanner(); });
}
void AdsCallingScript::ShowCustomBanner() {
    WithHub([](MobAdsNetwork& hub) { hub.ShowCustomBanner(); });
}
void AdsCallingScript::HideCustomBanner() {
    WithHub([](MobAdsNetwork& hub) { hub.HideCustomBanner(); });
}
void AdsCallingScript::ShowInterstitialAd() {
    WithHub([](MobAdsNetwork& hub) { hub.ShowInterstitial(); });
}
// Goes to ShowRewardedVideo, which takes no arguments; the hub's own ShowRewardedAd is the variant
// that needs the caller's callbacks.
void AdsCallingScript::ShowRewardedAd() {
    WithHub([](MobAdsNetwork& hub) { hub.ShowRewardedVideo(); });
}
void AdsCallingScript::ShowRewawrdedInterstitialAd() {
    WithHub([](MobAdsNetwork& hub) { hub.ShowRewardedInterstitialAd(); });
}
void AdsCallingScript::ShowAppOpenAd() {
    WithHub([](MobAdsNetwork& hub) { hub.ShowAppOpenAd(); });
}
void AdsCallingScript::ShowNativeAd() {
    WithHub([](MobAdsNetwork& hub) { hub.ShowNativeAd(); });
}
void AdsCallingScript::HideNativeAd() {
    WithHub([](MobAdsNetwork& hub) { hub.HideNativeAd(); });
}

}  // namespace ff::game
