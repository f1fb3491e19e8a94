#pragma once

#include <string>

#include "addons/ads_second/QuilloListeners.h"
#include "engine/core/Engine.h"
#include "game/ads/AdCallback.h"

namespace ff::game {

// The one persistent manager of the second ad network. It starts the network before its
// first frame, preloads a banner, an interstitial and a rewarded video by placement name,
// and shows the interstitial or the rewarded video when the ad hub has none of its own.
// It takes the network's three listener roles itself. While one of its full-screen ads is
// on screen the game stands still (time scale 0); when it ends the game gets back the time
// scale it had when the ad started.
class QuilloAdsManager : public Behaviour,
                         public quillo::QuilloInitializationListener,
                         public quillo::QuilloLoadListener,
                         public quillo::QuilloShowListener {
    FF_CLASS(QuilloAdsManager, Behaviour)
public:
    // The first manager stays through every scene load; a later one is gone before it enables.
    static inline Singleton<QuilloAdsManager, SurvivingLoads(kDestroyLaterInAwake)> instance{
        "QuilloAdsManager::instance"};
    bool _testMode = true;
    std::string _androidGameId;
    std::string _iOSGameId;
    std::string _gameId;
    bool BannerUsed = true;
    std::string _androidBannerId = "Banner_Android";
    std::string _iOSBannerId = "Banner_iOS";
    std::string _bannerAdUnitId;
    bool IntersitialUsed = true;
    std::string _androidInterstitialId = "Interstitial_Android";
    std::string _iOSInterstitialId = "Interstitial_iOS";
    std::string _interstitialAdUnitId;
    bool RewardedAdUsed = true;
    std::string _androidRewardedId = "Rewarded_Android";
    std::string _iOSRewardedId = "Rewarded_iOS";
    std::string _rewardedAdUnitId;
    AdCallback successAction;
    AdCallback failAction;

    void Awake() override;
    void Start() override;

    void InitializeAds();
    void LoadAds();
    void LoadBannerAd();
    void ShowBanner();
    void HideBanner();
    void LoadInterstitial();
    void ShowInterstitial();
    void LoadRewardedAd();
    // `unavailable` answers a request that finds no video ready (nothing loaded, or the
    // network not started); without it the fail callback does.
    void ShowRewardedAd(AdCallback success, AdCallback fail, AdCallback unavailable = {});

    void OnInitializationComplete() override;
    void OnInitializationFailed(quillo::QuilloInitializationError error, const std::string& message) override;
    void OnQuilloAdsAdLoaded(const std::string& adUnitId) override;
    void OnQuilloAdsFailedToLoad(const std::string& adUnitId, quillo::QuilloLoadError error,
                                 const std::string& message) override;
    void OnQuilloAdsShowStart(const std::string& adUnitId) override;
    void OnQuilloAdsShowClick(const std::string& adUnitId) override;
    void OnQuilloAdsShowComplete(const std::string& adUnitId, quillo::QuilloShowCompletionState state) override;
    void OnQuilloAdsShowFailure(const std::string& adUnitId, quillo::QuilloShowError error,
                                const std::string& message) override;

    // A rewarded request that no show start, show failure or load of the rewarded placement has
    // answered yet.
    [[nodiscard]] bool rewardPending() const { return rewardPending_; }

private:
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);
    void OnBannerClicked() {}
    void OnBannerShown() {}
    void OnBannerHidden() {}

    AdCallback unavailableAction_;
    bool rewardPending_ = false;
    bool adStoppedTime_ = false;
    float timeScaleBeforeAd_ = 1;
};

}  // namespace ff::game
