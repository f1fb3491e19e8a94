// The hub's app-open ad (fresh for 4 hours) and its native ad, which the per-frame step puts
// into the game's own panel.
#include <algorithm>

#include "addons/ads_primary/MobAds.h"
#include "addons/ads_sim/AdSimulation.h"
#include "game/ads/MobAdsNetwork.h"

namespace ff::game {

// ---- app-open ----

void MobAdsNetwork::LoadAppOpenAd() {
    // The held ad is destroyed before the request, so IsAdAvailable is false until the new one
    // arrives.
    if (OpenAppAd) {
        OpenAppAd->Destroy();
        OpenAppAd = nullptr;
    }
    sdk().LoadAppOpen(AppOpenId, mobads::ScreenOrientation::Portrait, CreateAdRequest(),
                      Handler(&MobAdsNetwork::AppOpenLoaded));
}

// Receives either an ad or an error. On failure OpenAppAd stays as LoadAppOpenAd left it, empty,
// and loadTime is not touched.
void MobAdsNetwork::AppOpenLoaded(mobads::MobAppOpenAd* ad, const mobads::AdError* error) {
    if (error != nullptr || ad == nullptr) {
        Debug::Log("Failed to load the ad. (reason: " + (error != nullptr ? error->message : std::string()) + ")");
        return;
    }
    OpenAppAd = ad;
    ad->dismissed.Add(this, Handler(&MobAdsNetwork::HandleAdDidDismissFullScreenContent));
    ad->failedToPresent.Add(this, Handler(&MobAdsNetwork::HandleAdFailedToPresentFullScreenContent));
    ad->presented.Add(this, Handler(&MobAdsNetwork::HandleAdDidPresentFullScreenContent));
    ad->impression.Add(this, Handler(&MobAdsNetwork::HandleAdDidRecordImpression));
    // Freshness counts from the arrival of the ad, not from the request, and uses the simulation's
    // clock, the same one IsAdAvailable reads.
    loadTime = ads::Simulation(world()).UtcNow();
}

// The limit itself is already too old: an age of 3 hours passes, while exactly 4 fails because 4 <
// 4 is false.
bool MobAdsNetwork::IsAdAvailable() const {
    return OpenAppAd && ads::Simulation(world()).UtcNow().HoursSince(loadTime) < kAppOpenFreshHours;
}

// isShowingAd is not set here but by the presented event, so a Show that never gets on screen does
// not block later calls.
void MobAdsNetwork::ShowAppOpenAd() {
    if (!IsAdAvailable() || isShowingAd) return;
    OpenAppAd->Show();
}

void MobAdsNetwork::HandleAdDidPresentFullScreenContent() {
    Debug::Log("Displayed app open ad");
    isShowingAd = true;
}

// Clears the flag and loads the next ad at once; that load also destroys the ad just closed.
void MobAdsNetwork::HandleAdDidDismissFullScreenContent() {
    Debug::Log("Closed app open ad");
    isShowingAd = false;
    LoadAppOpenAd();
}

void MobAdsNetwork::HandleAdFailedToPresentFullScreenContent(const mobads::AdError& error) {
    Debug::Log("Failed to present the ad (reason: " + error.message + ")");
}

void MobAdsNetwork::HandleAdDidRecordImpression() {
    Debug::Log("Recorded ad impression");
}

// ---- native ----

void MobAdsNetwork::RequestNativeAd() {
    mobads::MobNativeLoader* loader = sdk().CreateNativeLoader(NativeId);
    loader->loaded.Add(this, Handler(&MobAdsNetwork::HandleNativeAdLoaded));
    loader->failedToLoad.Add(this, Handler(&MobAdsNetwork::HandleNativeAdFailedToLoad));
    loader->LoadAd(CreateAdRequest());
}

void MobAdsNetwork::HandleNativeAdLoaded(mobads::MobNativeAd* ad) {
    Debug::Log("Native ad loaded.");
    nativeAd = ad;
    // Only marks the arrival; the next Update fills the panel, which keeps the UI work out of the
    // network's callback.
    nativeAdLoaded = true;
    nativeRetryDelay_ = kNativeRetryFirst;
}

void MobAdsNetwork::HandleNativeAdFailedToLoad(const mobads::AdError& error) {
    Debug::Log("Native ad failed to load: " + error.ToString());
    // No retry is planned while offline, before initialisation or when one is already waiting, so
    // failures cannot pile up parallel retries.
    if (!Reachable() || !initialized || nativeRetryPending_) return;
    // Asked again after a pause that grows with each failure in a row, not at once: a network
    // that keeps failing would otherwise be asked every frame for as long as the app runs.
    const double delay = nativeRetryDelay_;
    // The current delay was copied first, so the first wait is 5 s, not 10. Failures in a row wait
    // 5, 10, 20, 40, 80, 160 and then 300 s, as 320 is cut to the cap.
    nativeRetryDelay_ = std::min(nativeRetryDelay_ * 2, kNativeRetryMax);
    StartCoroutine(RetryNativeAd(delay));
}

Routine MobAdsNetwork::RetryNativeAd(double delay) {
    nativeRetryPending_ = true;
    co_await WaitRealtime(delay);
    // Cleared before the request, because a failure of that request must find the flag false to
    // plan the next retry.
    nativeRetryPending_ = false;
    RequestNativeAd();
}

// Lowers the flag before showing, so each delivery is tried once, even when a missing part stops
// it from being shown.
void MobAdsNetwork::Update() {
    if (!nativeAdLoaded) return;
    nativeAdLoaded = false;
    ShowArrivedNativeAd();
}

void MobAdsNetwork::ShowArrivedNativeAd() {
    if (!nativeAd) return;
    // An ad shown without its parts (the ad-choices logo, the advertiser) would not be the
    // ad the network served: all five or none, and the scene is told which is missing.
    const std::pair<const char*, bool> parts[] = {{"adIcon", static_cast<bool>(adIcon)},
                                                  {"adChoices", static_cast<bool>(adChoices)},
                                                  {"adHeadline", static_cast<bool>(adHeadline)},
                                                  {"adCallToAction", static_cast<bool>(adCallToAction)},
                                                  {"adAdvertiser", static_cast<bool>(adAdvertiser)}};
    for (const auto& [name, set] : parts) {
        if (set) continue;
        // Logged once in the hub's life, naming the first missing part in the order of the list;
        // later deliveries stop here silently.
        if (!nativeUiFaultLogged_)
            Debug::LogError(std::string("MobAdsNetwork: the native ad is not shown: ") + name +
                            " is not set in the scene");
        nativeUiFaultLogged_ = true;
        return;
    }
    mobads::MobNativeAd& ad = *nativeAd;
    adIcon->texture = ad.GetIconTexture();
    adChoices->texture = ad.GetAdChoicesLogoTexture();
    adHeadline->text = ad.GetHeadlineText();
    adAdvertiser->text = ad.GetAdvertiserText();
    adCallToAction->text = ad.GetCallToActionText();
    // Each object is registered with the ad whose content it has just been given, so a part added
    // above needs its registration here too.
    ad.RegisterIconImageGameObject(&adIcon->gameObject());
    ad.RegisterAdChoicesLogoGameObject(&adChoices->gameObject());
    ad.RegisterHeadlineTextGameObject(&adHeadline->gameObject());
    ad.RegisterCallToActionGameObject(&adCallToAction->gameObject());
    ad.RegisterAdvertiserTextGameObject(&adAdvertiser->gameObject());
    // The panel, hidden in Start, opens last, when all five parts hold the new ad's content.
    if (adNativePanel) adNativePanel->SetActive(true);
}

// Switches the canvas only; it requests no ad and leaves the panel alone, so an ad that arrives
// while the canvas is off is still filled in.
void MobAdsNetwork::ShowNativeAd() {
    if (nativeAdCanvas) nativeAdCanvas->SetEnabled(true);
}

void MobAdsNetwork::HideNativeAd() {
    if (nativeAdCanvas) nativeAdCanvas->SetEnabled(false);
}

}  // namespace ff::game
