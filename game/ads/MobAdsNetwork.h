#pragma once

#include <string>
#include <vector>

#include "addons/ads_primary/MobAdTypes.h"
#include "addons/ads_primary/MobAppOpenAd.h"
#include "addons/ads_primary/MobBanner.h"
#include "addons/ads_primary/MobInterstitial.h"
#include "addons/ads_primary/MobNativeAd.h"
#include "addons/ads_primary/MobRewardedInterstitial.h"
#include "addons/ads_primary/MobRewardedVideo.h"
#include "addons/ads_sim/UtcTime.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/ads/AdCallback.h"
#include "game/ads/BannerStatus.h"

namespace ff::game {

// The ad hub: the one persistent object through which the game talks to the primary ad
// network. It starts the network (retrying every 5 s of real time while offline), preloads
// the formats switched on, and serves banners, interstitials (walking a short list of units
// when loads fail), rewarded videos, a rewarded interstitial, app-open and native ads. When
// it has no interstitial or rewarded video ready it hands the request to the second network
// (QuilloAdsManager). Screens reach it through `instance` and test it for presence first.
//
// Set-up and banners are in MobAdsNetwork.cpp, the full-screen formats in
// MobAdsNetworkFullScreen.cpp, app-open and native ads in MobAdsNetworkAppOpen.cpp.
class MobAdsNetwork : public Behaviour {
    FF_CLASS(MobAdsNetwork, Behaviour)
public:
    // A failing native request is asked again after this, doubling up to the cap, so that a
    // network that keeps failing is not asked in a tight loop; a delivery starts it afresh.
    static constexpr double kNativeRetryFirst = 5;
    static constexpr double kNativeRetryMax = 300;
    static constexpr double kInitRetrySeconds = 5;
    static constexpr double kAppOpenFreshHours = 4;

    BannerStatus statusOfBanner = BannerStatus::Show;
    BannerStatus statusOfCustomBanner = BannerStatus::Show;
    Ref<Canvas> nativeAdCanvas;
    std::string BannerID = mobads::kTestBannerUnit;
    std::string CustomBannerID = mobads::kTestBannerUnit;
    std::string RewardedVideoId = mobads::kTestRewardedUnit;
    std::string RewardedInterstitialId = mobads::kTestRewardedInterstitialUnit;
    std::string AppOpenId = mobads::kTestAppOpenUnit;
    std::string NativeId = mobads::kTestNativeUnit;
    std::string PackageName;
    std::vector<std::string> InterstitialIds{mobads::kTestInterstitialUnit};
    int interstitialCounter = 0;
    Ref<mobads::MobBanner> bannerView;
    Ref<mobads::MobBanner> customBannerView;
    Ref<mobads::MobInterstitial> interstitial;
    Ref<mobads::MobRewardedVideo> rewardedAd;
    Ref<mobads::MobRewardedInterstitial> rewardedInterstitialAd;
    Ref<mobads::MobAppOpenAd> OpenAppAd;
    Ref<mobads::MobNativeAd> nativeAd;
    bool nativeAdLoaded = false;
    ads::UtcTime loadTime;
    bool isShowingAd = false;
    bool initialized = false;
    bool initializedCalled = false;
    bool bannerUsed = true;
    bool customBannerUsed = true;
    bool intersitialUsed = true;
    bool rewardedAdUsed = true;
    bool rewardedInterstitialUsed = true;
    bool appOpenAdUsed = true;
    bool nativeAdUsed = true;
    // The first hub stays through every scene load; a later one is gone before it enables.
    static inline Singleton<MobAdsNetwork, SurvivingLoads(kDestroyLaterInAwake)> instance{
        "MobAdsNetwork::instance"};
    // Kept for the callers that may read them; nothing sets them.
    static inline bool isBannerCreated = false;
    static inline bool isCustomBannerCreated = false;
    Ref<GameObject> adNativePanel;
    Ref<RawImage> adIcon;
    Ref<RawImage> adChoices;
    Ref<Text> adHeadline;
    Ref<Text> adCallToAction;
    Ref<Text> adAdvertiser;
    AdCallback successAction;
    AdCallback failAction;

    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- set-up, banners, the store link ----
    void InitializeAds();
    Routine InitializeWithTimeDelay();
    [[nodiscard]] mobads::AdRequest CreateAdRequest() const { return {}; }
    void ShowBanner();
    void HideBanner();
    void ShowCustomBanner();
    void HideCustomBanner();
    void RateUs();
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const mobads::AdError& error);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnCustomAdLoaded();
    void HandleOnCustomAdFailedToLoad(const mobads::AdError& error);
    void HandleOnCustomAdOpened();
    void HandleOnCustomAdClosed();

    // ---- interstitial, rewarded video, rewarded interstitial ----
    void LoadInterstitial(int id);
    void LoadInterstitial();
    void ShowInterstitial();
    void CreateAndLoadRewardedAd();
    void ShowRewardedVideo();
    // The device reports carrier data or a local network: what every ad request and the
    // offers' yes buttons ask first.
    [[nodiscard]] static bool Reachable();
    // The screens' rewarded request. When neither network has a video ready the request is
    // still answered, once: by the offering screen's "no video" (see RewardScreens.h), or by
    // `NotAvailable`, or else `Fail`, when no screen of the list is there to hand over.
    void ShowRewardedAd(AdCallback Success, AdCallback Fail, AdCallback NotAvailable = {});
    void ShowRewardedInterstitialAd();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const mobads::AdError& error);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleRewardedAdLoaded();
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const mobads::AdError& error);
    void HandleRewardedAdClosed();
    void OnSuccess(const mobads::Reward& reward);
    void HandleAdFailedToPresent(const mobads::AdError& error);
    void HandleAdDidPresent();
    void HandleAdDidDismiss();
    void HandlePaidEvent(const mobads::AdValue& value);
    void UserEarnedRewardCallback(const mobads::Reward& reward);

    // ---- app-open and native ads ----
    void LoadAppOpenAd();
    void ShowAppOpenAd();
    void ShowNativeAd();
    void HideNativeAd();
    [[nodiscard]] bool IsAdAvailable() const;
    // Seconds before the next native request after a failure (grows with each failure).
    [[nodiscard]] double nativeRetryDelay() const { return nativeRetryDelay_; }

private:
    struct BannerSlot;
    static const BannerSlot kStandardBanner;
    static const BannerSlot kCustomBanner;
    void Request(const BannerSlot& slot);
    void Show(const BannerSlot& slot);
    void Hide(const BannerSlot& slot);
    void Loaded(const BannerSlot& slot);

    void OnInitializationComplete();
    void RequestBanner();
    void RequestCustomBanner();
    void RemoveInterstitialEvents();
    void RemoveRewardedEvents();
    void CreateAndLoadRewardedInterstitialAd();
    void adLoadCallback(mobads::MobRewardedInterstitial* ad, const mobads::AdError* error);
    void RemoveRewardedInterstitialEvents();
    void AppOpenLoaded(mobads::MobAppOpenAd* ad, const mobads::AdError* error);
    void HandleAdDidDismissFullScreenContent();
    void HandleAdFailedToPresentFullScreenContent(const mobads::AdError& error);
    void HandleAdDidPresentFullScreenContent();
    void HandleAdDidRecordImpression();
    void RequestNativeAd();
    void HandleNativeAdLoaded(mobads::MobNativeAd* ad);
    void HandleNativeAdFailedToLoad(const mobads::AdError& error);
    Routine RetryNativeAd(double delay);
    void ShowArrivedNativeAd();
    [[nodiscard]] mobads::MobAds& sdk() const;
    // A handler that reaches this hub while it lives, and does nothing after.
    template <class... Args>
    auto Handler(void (MobAdsNetwork::*method)(Args...)) {
        return [self = Ref<MobAdsNetwork>(this), method](Args... args) {
            if (self) (self.get()->*method)(args...);
        };
    }

    double nativeRetryDelay_ = kNativeRetryFirst;
    bool nativeRetryPending_ = false;
    bool nativeUiFaultLogged_ = false;
};

}  // namespace ff::game
