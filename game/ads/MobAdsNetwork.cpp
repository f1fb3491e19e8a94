/*
 * Starts the primary ad network and runs the hub's two banners. Start leads to InitializeAds,
 * which either asks the SDK to initialise or, when offline, waits in a coroutine and tries again;
 * the SDK's completion callback then requests the formats that are switched on. Both banners go
 * through the same Request, Show, Hide and Loaded, told apart by a BannerSlot of pointers to
 * members. The status field carries the last wish across the time before initialisation and during
 * loading, and the load event applies it.
 */
#include "game/ads/MobAdsNetwork.h"

#include "addons/ads_primary/MobAds.h"

namespace ff::game {

FF_REGISTER(MobAdsNetwork) {
    t.FF_FIELD(statusOfBanner)
        .FF_FIELD(statusOfCustomBanner)
        .FF_FIELD(nativeAdCanvas)
        .FF_FIELD(BannerID)
        .FF_FIELD(CustomBannerID)
        .FF_FIELD(RewardedVideoId)
        .FF_FIELD(RewardedInterstitialId)
        .FF_FIELD(AppOpenId)
        .FF_FIELD(NativeId)
        .FF_FIELD(PackageName)
        .FF_FIELD(InterstitialIds)
        .FF_FIELD(interstitialCounter)
        .FF_FIELD(bannerView)
        .FF_FIELD(customBannerView)
        .FF_FIELD(interstitial)
        .FF_FIELD(rewardedAd)
        .FF_FIELD(rewardedInterstitialAd)
        .FF_FIELD(OpenAppAd)
        .FF_FIELD(nativeAd)
        .FF_FIELD(nativeAdLoaded)
        .FF_FIELD(loadTime)
        .FF_FIELD(isShowingAd)
        .FF_FIELD(initialized)
        .FF_FIELD(initializedCalled)
        .FF_FIELD(bannerUsed)
        .FF_FIELD(customBannerUsed)
        .FF_FIELD(intersitialUsed)
        .FF_FIELD(rewardedAdUsed)
        .FF_FIELD(rewardedInterstitialUsed)
        .FF_FIELD(appOpenAdUsed)
        .FF_FIELD(nativeAdUsed)
        .FF_FIELD(adNativePanel)
        .FF_FIELD(adIcon)
        .FF_FIELD(adChoices)
        .FF_FIELD(adHeadline)
        .FF_FIELD(adCallToAction)
        .FF_FIELD(adAdvertiser)
        .FF_FIELD(successAction)
        .FF_FIELD(failAction)
        .FF_OP(InitializeAds)
        .FF_OP(InitializeWithTimeDelay)
        .FF_OP(ShowBanner)
        .FF_OP(HideBanner)
        .FF_OP(ShowCustomBanner)
        .FF_OP(HideCustomBanner)
        .FF_OP(RateUs)
        .FF_OP_SIG(LoadInterstitial, void(int))
        .FF_OP(ShowInterstitial)
        .FF_OP(CreateAndLoadRewardedAd)
        .FF_OP(ShowRewardedVideo)
        .FF_OP(ShowRewardedInterstitialAd)
        .FF_OP(LoadAppOpenAd)
        .FF_OP(ShowAppOpenAd)
        .FF_OP(ShowNativeAd)
        .FF_OP(HideNativeAd);
}

mobads::MobAds& MobAdsNetwork::sdk() const {
    return mobads::MobAds::Of(world());
}

// Reads only the kind of connection the device reports; it does not contact the ad network, so a
// request can still fail after this returns true.
bool MobAdsNetwork::Reachable() {
    const NetworkReachability net = App::internetReachability();
    return net == NetworkReachability::ReachableViaCarrierDataNetwork ||
           net == NetworkReachability::ReachableViaLocalAreaNetwork;
}

void MobAdsNetwork::Awake() {
    instance.Claim(*this);
}

// Runs after Awake has made its claim on the instance. It leaves early when there is no hub or the
// current one is already initialised, so the counter and the panel are not reset under a running
// hub.
void MobAdsNetwork::Start() {
    if (!instance || instance->initialized) return;
    if (PackageName.empty()) {
        Debug::LogError("Enter a valid package name in inspector view!");
    } else {
        Debug::Log("Package Name IS :" + PackageName);
    }
    interstitialCounter = 0;
    if (adNativePanel) adNativePanel->SetActive(false);
    InitializeAds();
}

void MobAdsNetwork::InitializeAds() {
    if (initialized) return;
    if (Reachable()) {
        // The callback holds a Ref rather than a bare this, so a completion that arrives after the
        // hub is destroyed does nothing.
        sdk().Initialize([self = Ref<MobAdsNetwork>(this)](const mobads::InitializationStatus&) {
            // Whatever the status says: a load that cannot succeed fails on its own.
            if (self) self->OnInitializationComplete();
        });
        sdk().SetIosAppPauseOnBackground(true);
    } else {
        StartCoroutine(InitializeWithTimeDelay());
    }
}

// The flag allows one waiting retry at a time: a call made while another waits ends without trying
// again.
Routine MobAdsNetwork::InitializeWithTimeDelay() {
    if (initializedCalled) {
        co_await WaitRealtime(0);
        co_return;
    }
    initializedCalled = true;
    // Real time: the retry goes on while the game is paused at time scale 0.
    co_await WaitRealtime(kInitRetrySeconds);
    // Cleared before the new attempt. If the device is still offline, InitializeAds starts this
    // coroutine again, and a flag left set would make that run give up and end the retries.
    initializedCalled = false;
    InitializeAds();
}

void MobAdsNetwork::OnInitializationComplete() {
    // Set before the requests, because Show and the native ad's retry both do nothing while it is
    // false.
    initialized = true;
    if (bannerUsed) RequestBanner();
    if (customBannerUsed) RequestCustomBanner();
    if (intersitialUsed) LoadInterstitial(0);
    if (rewardedAdUsed) CreateAndLoadRewardedAd();
    if (rewardedInterstitialUsed) CreateAndLoadRewardedInterstitialAd();
    if (appOpenAdUsed) LoadAppOpenAd();
    if (nativeAdUsed) RequestNativeAd();
}

// ---- banners ----

// The standard and the custom banner are one machine with fields, look and handlers of its
// own; the handlers keep their names, which say which banner they belong to.
struct MobAdsNetwork::BannerSlot {
    // A slot holds no banner state itself, only where to find it in a hub: this->*slot.view is
    // bannerView for one slot and customBannerView for the other. That lets both slots be shared
    // constants.
    Ref<mobads::MobBanner> MobAdsNetwork::*view;
    BannerStatus MobAdsNetwork::*status;
    std::string MobAdsNetwork::*unit;
    mobads::AdSize (*size)();
    mobads::AdPosition position;
    void (MobAdsNetwork::*loaded)();
    void (MobAdsNetwork::*failed)(const mobads::AdError&);
    void (MobAdsNetwork::*opened)();
    void (MobAdsNetwork::*closed)();
};

const MobAdsNetwork::BannerSlot MobAdsNetwork::kStandardBanner{
    &MobAdsNetwork::bannerView,           &MobAdsNetwork::statusOfBanner,
    &MobAdsNetwork::BannerID,             &mobads::AdSize::Banner,
    mobads::AdPosition::Top,              &MobAdsNetwork::HandleOnAdLoaded,
    &MobAdsNetwork::HandleOnAdFailedToLoad, &MobAdsNetwork::HandleOnAdOpened,
    &MobAdsNetwork::HandleOnAdClosed};

const MobAdsNetwork::BannerSlot MobAdsNetwork::kCustomBanner{
    &MobAdsNetwork::customBannerView,           &MobAdsNetwork::statusOfCustomBanner,
    &MobAdsNetwork::CustomBannerID,             &mobads::AdSize::MediumRectangle,
    mobads::AdPosition::BottomLeft,             &MobAdsNetwork::HandleOnCustomAdLoaded,
    &MobAdsNetwork::HandleOnCustomAdFailedToLoad, &MobAdsNetwork::HandleOnCustomAdOpened,
    &MobAdsNetwork::HandleOnCustomAdClosed};

// Replaces the slot's banner with a new one. The old view is destroyed first, since dropping the
// Ref alone would lose the handle needed to remove it.
void MobAdsNetwork::Request(const BannerSlot& slot) {
    Ref<mobads::MobBanner>& view = this->*slot.view;
    if (view) {
        view->Destroy();
        view = nullptr;
    }
    view = sdk().CreateBanner(this->*slot.unit, slot.size(), slot.position);
    // The handlers are attached before LoadAd, so that no event of this load can be missed.
    view->loaded.Add(this, Handler(slot.loaded));
    view->failedToLoad.Add(this, Handler(slot.failed));
    view->opening.Add(this, Handler(slot.opened));
    view->closed.Add(this, Handler(slot.closed));
    view->LoadAd(CreateAdRequest());
}

// Records the wish first, even when nothing can be shown yet. Before initialisation that is all it
// does; afterwards it shows the existing view or requests one, which also serves a banner whose
// used flag is off.
void MobAdsNetwork::Show(const BannerSlot& slot) {
    this->*slot.status = BannerStatus::Show;
    if (!initialized) return;
    if (Ref<mobads::MobBanner>& view = this->*slot.view) {
        view->Show();
    } else {
        Request(slot);
    }
}

// The status is written even without a view, so a banner that arrives later is hidden as it loads.
void MobAdsNetwork::Hide(const BannerSlot& slot) {
    this->*slot.status = BannerStatus::Hide;
    if (Ref<mobads::MobBanner>& view = this->*slot.view; initialized && view) view->Hide();
}

// For example, ShowBanner with no view requests one; if HideBanner follows before the load ends,
// the status is Hide and the arriving banner is hidden. Calling Show here does not request again
// as long as the view is still set.
void MobAdsNetwork::Loaded(const BannerSlot& slot) {
    Debug::Log("HandleAdLoaded event received");
    // It ends in the state asked for last, also when that came while it loaded.
    if (this->*slot.status == BannerStatus::Hide) {
        Hide(slot);
    } else {
        Show(slot);
    }
}

void MobAdsNetwork::RequestBanner() {
    Request(kStandardBanner);
}
void MobAdsNetwork::RequestCustomBanner() {
    Request(kCustomBanner);
}
void MobAdsNetwork::ShowBanner() {
    Show(kStandardBanner);
}
void MobAdsNetwork::HideBanner() {
    Hide(kStandardBanner);
}
void MobAdsNetwork::ShowCustomBanner() {
    Show(kCustomBanner);
}
void MobAdsNetwork::HideCustomBanner() {
    Hide(kCustomBanner);
}
void MobAdsNetwork::HandleOnAdLoaded() {
    Loaded(kStandardBanner);
}
void MobAdsNetwork::HandleOnCustomAdLoaded() {
    Loaded(kCustomBanner);
}

// The two banners log the same words.
void MobAdsNetwork::HandleOnAdFailedToLoad(const mobads::AdError& error) {
    Debug::Log("HandleFailedToReceiveAd event received with message: " + error.ToString());
}
void MobAdsNetwork::HandleOnCustomAdFailedToLoad(const mobads::AdError& error) {
    HandleOnAdFailedToLoad(error);
}
void MobAdsNetwork::HandleOnAdOpened() {
    Debug::Log("HandleAdOpened event received");
}
void MobAdsNetwork::HandleOnCustomAdOpened() {
    HandleOnAdOpened();
}
void MobAdsNetwork::HandleOnAdClosed() {
    Debug::Log("HandleAdClosed event received");
}
void MobAdsNetwork::HandleOnCustomAdClosed() {
    HandleOnAdClosed();
}

// Uses Android's store scheme and appends PackageName as it was set, without checking or escaping
// it.
void MobAdsNetwork::RateUs() {
    App::OpenURL("market://details?id=" + PackageName);
}

}  // namespace ff::game
