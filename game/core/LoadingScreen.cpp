#include "game/core/LoadingScreen.h"

#include "game/ads/MobAdsNetwork.h"

namespace ff::game {

void SetLoadingText(Image& title, const Ref<Sprite>& loadingAd) {
    const NetworkReachability net = App::internetReachability();
    if (net == NetworkReachability::ReachableViaCarrierDataNetwork ||
        net == NetworkReachability::ReachableViaLocalAreaNetwork) {
        title.sprite = loadingAd;
        title.SetNativeSize();
    }
}

// `owner` is not used in the body: as the first parameter it ties the routine to that
// behaviour, so the routine ends with it.
Routine LoadingWaitRoutine(Behaviour& /*owner*/, Ref<GameObject> panel, Ref<Image> title,
                           Ref<Sprite> loadingAd, SceneTarget target, float timeToLoad,
                           bool offerInterstitial) {
    panel->SetActive(true);
    SetLoadingText(*title, loadingAd);
    co_await Wait(2);
    if (offerInterstitial && MobAdsNetwork::instance) MobAdsNetwork::instance->ShowInterstitial();
    co_await Wait(timeToLoad);
    if (const auto* name = std::get_if<std::string>(&target)) {
        Scenes::LoadScene(*name);
    } else {
        Scenes::LoadScene(std::get<int>(target));
    }
}

}  // namespace ff::game
