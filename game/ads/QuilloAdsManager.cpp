/*
 * Runs the second network from start-up to the answer of each request. Awake settles the placement
 * names, Start initializes the network, and its completion callback loads the formats that are
 * switched on. Interstitial and rewarded video share the same listener methods, which tell them
 * apart by comparing the placement name. A rewarded request stores its callbacks and sets
 * rewardPending_, and the first event that answers it clears the flag, so a late failure cannot
 * answer it again.
 */
#include "game/ads/QuilloAdsManager.h"

#include "addons/ads_second/QuilloAds.h"

namespace ff::game {

FF_REGISTER(QuilloAdsManager) {
    t.FF_FIELD(_testMode)
        .FF_FIELD(_androidGameId)
        .FF_FIELD(_iOSGameId)
        .FF_FIELD(_gameId)
        .FF_FIELD(BannerUsed)
        .FF_FIELD(_androidBannerId)
        .FF_FIELD(_iOSBannerId)
        .FF_FIELD(_bannerAdUnitId)
        .FF_FIELD(IntersitialUsed)
        .FF_FIELD(_androidInterstitialId)
        .FF_FIELD(_iOSInterstitialId)
        .FF_FIELD(_interstitialAdUnitId)
        .FF_FIELD(RewardedAdUsed)
        .FF_FIELD(_androidRewardedId)
        .FF_FIELD(_iOSRewardedId)
        .FF_FIELD(_rewardedAdUnitId)
        .FF_FIELD(successAction)
        .FF_FIELD(failAction)
        .FF_OP(InitializeAds)
        .FF_OP(LoadAds)
        .FF_OP(LoadBannerAd)
        .FF_OP(ShowBanner)
        .FF_OP(HideBanner)
        .FF_OP(LoadInterstitial)
        .FF_OP(ShowInterstitial)
        .FF_OP(LoadRewardedAd);
}

void QuilloAdsManager::Awake() {
    // A manager that does not get the claim leaves before it settles any placement names.
    if (!instance.Claim(*this)) return;
    _bannerAdUnitId = _androidBannerId;
    // With the default names this gives "Interstitial_iOS" on an iPhone and "Interstitial_Android"
    // on every other platform, the editor included. Whatever the field held before is overwritten.
    _interstitialAdUnitId =
        App::platform() == RuntimePlatform::IPhonePlayer ? _iOSInterstitialId : _androidInterstitialId;
    _rewardedAdUnitId = _androidRewardedId;
}

void QuilloAdsManager::Start() {
    InitializeAds();
}

void QuilloAdsManager::InitializeAds() {
    _gameId = _androidGameId;
    quillo::QuilloAds& sdk = quillo::QuilloAds::Of(world());
    // Passing this makes the manager the listener whose OnInitializationComplete starts the loads.
    // When the network is already initialized or not supported, nothing is started and no loads
    // follow from here.
    if (!sdk.isInitialized() && sdk.isSupported()) sdk.Initialize(_gameId, _testMode, this);
}

void QuilloAdsManager::OnInitializationComplete() {
    Debug::Log("Quillo Ads initialization complete.");
    LoadAds();
}

void QuilloAdsManager::OnInitializationFailed(quillo::QuilloInitializationError error, const std::string& message) {
    Debug::Log(std::string("Quillo Ads Initialization Failed: ") + quillo::NameOf(error) + " - " + message);
}

void QuilloAdsManager::LoadAds() {
    if (BannerUsed) LoadBannerAd();
    if (IntersitialUsed) LoadInterstitial();
    if (RewardedAdUsed) LoadRewardedAd();
}

void QuilloAdsManager::LoadBannerAd() {
    // The callbacks hold a Ref and test it, because the banner may answer after this manager has
    // been destroyed; a captured this would then dangle.
    Ref<QuilloAdsManager> self(this);
    quillo::QuilloAds::Of(world()).banner().Load(
        _bannerAdUnitId, {.loadCallback = [self] { if (self) self->OnBannerLoaded(); },
                          .errorCallback = [self](const std::string& message) { if (self) self->OnBannerError(message); }});
}

void QuilloAdsManager::OnBannerLoaded() {
    Debug::Log("Banner loaded");
}

void QuilloAdsManager::OnBannerError(const std::string& message) {
    Debug::Log("Banner Error: " + message);
}

void QuilloAdsManager::ShowBanner() {
    Ref<QuilloAdsManager> self(this);
    quillo::QuilloAds::Of(world()).banner().Show(_bannerAdUnitId,
                                                 {.clickCallback = [self] { if (self) self->OnBannerClicked(); },
                                                  .hideCallback = [self] { if (self) self->OnBannerHidden(); },
                                                  .showCallback = [self] { if (self) self->OnBannerShown(); }});
}

void QuilloAdsManager::HideBanner() {
    quillo::QuilloAds::Of(world()).banner().Hide();
}

void QuilloAdsManager::LoadInterstitial() {
    quillo::QuilloAds::Of(world()).Load(_interstitialAdUnitId, this);
}

void QuilloAdsManager::LoadRewardedAd() {
    quillo::QuilloAds::Of(world()).Load(_rewardedAdUnitId, this);
}

void QuilloAdsManager::ShowInterstitial() {
    quillo::QuilloAds::Of(world()).Show(_interstitialAdUnitId, this);
}

// The callbacks and the flag are set before Show, so a listener call made while Show is still
// running already finds this request. A second request replaces the callbacks of one still
// waiting.
void QuilloAdsManager::ShowRewardedAd(AdCallback success, AdCallback fail, AdCallback unavailable) {
    successAction = std::move(success);
    failAction = std::move(fail);
    unavailableAction_ = std::move(unavailable);
    rewardPending_ = true;
    quillo::QuilloAds::Of(world()).Show(_rewardedAdUnitId, this);
}

void QuilloAdsManager::OnQuilloAdsAdLoaded(const std::string& adUnitId) {
    Debug::Log("Ad Loaded: " + adUnitId);
    // The load that follows a request answers it either way: filled, the next tap shows it.
    if (adUnitId == _rewardedAdUnitId) rewardPending_ = false;
}

void QuilloAdsManager::OnQuilloAdsFailedToLoad(const std::string& adUnitId, quillo::QuilloLoadError error,
                                               const std::string& message) {
    Debug::Log("Error loading Ad Unit " + adUnitId + ": " + quillo::NameOf(error) + " - " + message);
    // Only a failure that answers a rewarded request still waiting runs its fail callback,
    // and only once: not a failed interstitial, nor a request answered long ago.
    if (adUnitId == _rewardedAdUnitId && rewardPending_) {
        // Cleared before the callback runs: if the callback asks for another video, ShowRewardedAd
        // sets the flag again, and clearing it afterwards would lose that new request.
        rewardPending_ = false;
        failAction();
    }
}

// Loads the next ad of the same placement while this one plays. For a rewarded video the flag is
// cleared before that load, so a failed reload does not run failAction for the video now on
// screen.
void QuilloAdsManager::OnQuilloAdsShowStart(const std::string& adUnitId) {
    if (adUnitId == _interstitialAdUnitId && IntersitialUsed) LoadInterstitial();
    if (adUnitId == _rewardedAdUnitId) {
        rewardPending_ = false;  // this ad is the answer now
        if (RewardedAdUsed) LoadRewardedAd();
    }
    // Kept to give back at the end: an ad shown from the pause dialog must leave it paused.
    if (!adStoppedTime_) timeScaleBeforeAd_ = Time::timeScale();
    // Marks the saved time scale as taken. If a second start came before the end, the scale would
    // already be 0, and saving it again would leave the game stopped afterwards.
    adStoppedTime_ = true;
    Time::SetTimeScale(0);
}

// Gives the clock back before any reward runs, so successAction works at the game's own time
// scale. A game at 0.5 goes to 0 and back to 0.5; one that was paused at 0 stays at 0; one that
// set itself to 1 during the ad keeps 1.
void QuilloAdsManager::OnQuilloAdsShowComplete(const std::string& adUnitId, quillo::QuilloShowCompletionState state) {
    if (adStoppedTime_) {
        adStoppedTime_ = false;
        // Unless the game set a clock of its own while the ad was up.
        if (Time::timeScale() == 0) Time::SetTimeScale(timeScaleBeforeAd_);
    }
    // Both tests are needed: an interstitial can complete too but earns nothing, and a rewarded
    // video that ends in another state gives no reward.
    if (adUnitId == _rewardedAdUnitId && state == quillo::QuilloShowCompletionState::Completed) {
        Debug::Log("Quillo Ads Ad Completed");
        successAction();
    }
}

void QuilloAdsManager::OnQuilloAdsShowFailure(const std::string& adUnitId, quillo::QuilloShowError error,
                                              const std::string& message) {
    Debug::Log("Error showing Ad Unit " + adUnitId + ": " + quillo::NameOf(error) + " - " + message);
    // A rewarded request is answered, once: with nothing ready the screen says there is no
    // video, a video that would not play counts as failed. Silence would leave its yes dead.
    if (adUnitId != _rewardedAdUnitId || !rewardPending_) return;
    rewardPending_ = false;
    // NotReady with an unavailable callback runs that callback. NotReady without one, or any error
    // other than these two, runs failAction.
    const bool noVideo = error == quillo::QuilloShowError::NotReady || error == quillo::QuilloShowError::NotInitialized;
    if (noVideo && unavailableAction_) {
        unavailableAction_();
    } else {
        failAction();
    }
}

void QuilloAdsManager::OnQuilloAdsShowClick(const std::string& /*adUnitId*/) {}

}  // namespace ff::game
