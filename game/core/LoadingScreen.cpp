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

// As the first parameter `owner` also ties the routine to that behaviour, so the routine ends
// with it.
Routine LoadingWaitRoutine(Behaviour& owner, Ref<GameObject> panel, Ref<Image> title, Ref<Sprite> loadingAd,
                           SceneTarget target, float timeToLoad, bool offerInterstitial) {
    // The panel and its title only dress the wait: a scene that left them empty is told, and
    // the scene still loads rather than leaving the player on this screen.
    if (panel) {
        panel->SetActive(true);
    } else {
        Debug::LogError("loading screen of " + owner.DebugName() + ": no loading panel");
    }
    if (title) {
        SetLoadingText(*title, loadingAd);
    } else {
        Debug::LogError("loading screen of " + owner.DebugName() + ": no title image");
    }
    co_await Wait(2);
    if (offerInterstitial && MobAdsNetwork::instance) MobAdsNetwork::instance->ShowInterstitial();
    co_await Wait(timeToLoad);
    // Two buttons pressed together end their waits in the same frame: the load asked for first
    // wins, as it would a frame earlier (the engine keeps the last request of a frame).
    if (owner.world().scenes().loadPending()) co_return;
    if (const auto* name = std::get_if<std::string>(&target)) {
        Scenes::LoadScene(*name);
    } else {
        Scenes::LoadScene(std::get<int>(target));
    }
}

}  // namespace ff::game
