// The hub's full-screen formats: the interstitial with its list of units, the rewarded video
// with the screen's callbacks, and the rewarded interstitial.
#include "addons/ads_primary/MobAds.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/ads/QuilloAdsManager.h"
#include "game/ads/RewardScreens.h"

namespace ff::game {

namespace {

// No index above this is ever loaded, however long the list.
constexpr int kLastFallback = 2;

}  // namespace

// ---- interstitial ----

void MobAdsNetwork::LoadInterstitial(int id) {
    // This test must come before the range test below. With no units the two overloads would call
    // each other without end: the counter becomes 0, 0 is not below a size of 0, and the range
    // test hands the call back.
    if (InterstitialIds.empty()) {
        // Every load needs a unit; without one there is nothing to load, not a loop.
        Debug::LogError("MobAdsNetwork: InterstitialIds is empty, so no interstitial loads: add a unit id");
        return;
    }
    // An index outside the list falls back to the unit the counter points at instead of reading
    // past the end. With three units, an id of 3 or -1 both end up there.
    if (id < 0 || id >= static_cast<int>(InterstitialIds.size())) {
        LoadInterstitial();
        return;
    }
    // The old ad loses its handlers before it is destroyed and replaced, so nothing it still
    // reports can move the counter or start a load on behalf of the new one.
    if (interstitial) {
        RemoveInterstitialEvents();
        interstitial->Destroy();
    }
    interstitial = sdk().CreateInterstitial(InterstitialIds[static_cast<std::size_t>(id)]);
    interstitial->loaded.Add(this, Handler(&MobAdsNetwork::HandleInterstitialLoaded));
    interstitial->failedToLoad.Add(this, Handler(&MobAdsNetwork::HandleInterstitialFailedToLoad));
    interstitial->opening.Add(this, Handler(&MobAdsNetwork::HandleInterstitialOpened));
    interstitial->closed.Add(this, Handler(&MobAdsNetwork::HandleInterstitialClosed));
    // The load starts only once the handlers are in place, so its result cannot arrive unheard.
    interstitial->LoadAd(CreateAdRequest());
}

// Brings the counter into range first, because the failure handler counts up to kLastFallback
// without looking at the length of the list. With two units, a counter of 2 becomes 0 here and the
// first unit loads.
void MobAdsNetwork::LoadInterstitial() {
    if (interstitialCounter < 0 || interstitialCounter >= static_cast<int>(InterstitialIds.size()))
        interstitialCounter = 0;
    LoadInterstitial(interstitialCounter);
}

void MobAdsNetwork::ShowInterstitial() {
    world().log().Debug("MobAdsNetwork: interstitial requested");
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        return;
    }
    // This load serves a later request. The present one does not wait for it and goes on to the
    // second network.
    if (Reachable() && initialized) LoadInterstitial();
    if (QuilloAdsManager::instance) QuilloAdsManager::instance->ShowInterstitial();
}

// Works on whatever ad the member holds now, so it has to run before the member is replaced. The
// ad itself stays until the next load destroys it.
void MobAdsNetwork::RemoveInterstitialEvents() {
    if (!interstitial) return;
    interstitial->loaded.Remove(this);
    interstitial->failedToLoad.Remove(this);
    interstitial->opening.Remove(this);
    interstitial->closed.Remove(this);
}

void MobAdsNetwork::HandleInterstitialLoaded() {
    Debug::Log("HandleInterstitialLoaded event received");
    // A fall-back unit that filled sends the next load back to the first.
    interstitialCounter = 0;
}

// Moves the counter but starts no load, so a run of failures does not become a chain of requests.
// From 0, successive failures give 1, 2 and then 0 again.
void MobAdsNetwork::HandleInterstitialFailedToLoad(const mobads::AdError& error) {
    Debug::Log("HandleInterstitialFailedToLoad event received with message: " + error.ToString());
    RemoveInterstitialEvents();
    // The next show request that finds nothing ready loads the next unit of the list.
    interstitialCounter = interstitialCounter < kLastFallback ? interstitialCounter + 1 : 0;
}

void MobAdsNetwork::HandleInterstitialOpened() {
    Debug::Log("HandleInterstitialOpened event received");
}

// The next load starts as soon as the ad closes, to have one ready for the next request. The ad
// that closed had set the counter to 0 when it loaded, so this normally asks for the first unit.
void MobAdsNetwork::HandleInterstitialClosed() {
    Debug::Log("HandleInterstitialClosed event received");
    RemoveInterstitialEvents();
    LoadInterstitial();
}

// ---- rewarded video ----

void MobAdsNetwork::CreateAndLoadRewardedAd() {
    rewardedAd = sdk().CreateRewardedVideo(RewardedVideoId);
    rewardedAd->loaded.Add(this, Handler(&MobAdsNetwork::HandleRewardedAdLoaded));
    rewardedAd->opening.Add(this, Handler(&MobAdsNetwork::HandleRewardedAdOpening));
    rewardedAd->failedToShow.Add(this, Handler(&MobAdsNetwork::HandleRewardedAdFailedToShow));
    rewardedAd->earnedReward.Add(this, Handler(&MobAdsNetwork::OnSuccess));
    rewardedAd->closed.Add(this, Handler(&MobAdsNetwork::HandleRewardedAdClosed));
    rewardedAd->LoadAd(CreateAdRequest());
}

// Tries the loaded video, then the second network, then the callback for no video. The callbacks
// are stored before Show because the ad's events reach them only through successAction and
// failAction; a newer request replaces those of an older one.
void MobAdsNetwork::ShowRewardedAd(AdCallback Success, AdCallback Fail, AdCallback NotAvailable) {
    world().log().Debug("MobAdsNetwork: rewarded video requested");
    successAction = std::move(Success);
    failAction = std::move(Fail);
    if (rewardedAd && rewardedAd->IsLoaded()) {
        rewardedAd->Show();
        return;
    }
    // Noted before the reload, which fills rewardedAd itself, so the message is logged only when
    // an ad was already held but not ready.
    const bool wasHeld = static_cast<bool>(rewardedAd);
    if (Reachable() && initialized && rewardedAdUsed) CreateAndLoadRewardedAd();
    if (wasHeld) Debug::Log("Rewarded ad is not ready yet");
    // The second network answers the screen that asked, found afresh; a request from anywhere
    // else keeps its own callbacks. Either way the request is answered: a yes that did
    // nothing would leave the player guessing.
    AdCallback noVideo = NotAvailable ? std::move(NotAvailable) : failAction;
    if (!QuilloAdsManager::instance) {
        world().log().Debug("MobAdsNetwork: no rewarded video ready and no second network");
        noVideo();
        return;
    }
    if (std::optional<RewardScreen> screen = FindRewardScreen(world())) {
        QuilloAdsManager::instance->ShowRewardedAd(screen->success, screen->fail, screen->unavailable);
    } else {
        // The stored callbacks go over as copies, so events of the hub's own ad can still run
        // them. The local noVideo is not needed again and is moved.
        QuilloAdsManager::instance->ShowRewardedAd(successAction, failAction, std::move(noVideo));
    }
}

// Stores no callbacks and asks no other network, so a reward earned here runs whatever
// successAction holds from the last ShowRewardedAd.
void MobAdsNetwork::ShowRewardedVideo() {
    if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
}

void MobAdsNetwork::RemoveRewardedEvents() {
    if (!rewardedAd) return;
    rewardedAd->loaded.Remove(this);
    rewardedAd->opening.Remove(this);
    rewardedAd->failedToShow.Remove(this);
    rewardedAd->earnedReward.Remove(this);
    rewardedAd->closed.Remove(this);
}

void MobAdsNetwork::OnSuccess(const mobads::Reward& /*reward*/) {
    successAction();
}

void MobAdsNetwork::HandleRewardedAdFailedToShow(const mobads::AdError& error) {
    failAction();
    Debug::Log("RewardedAdFailedToShow event received with message: " + error.message);
}

// RemoveRewardedEvents acts on the ad in rewardedAd, and the load puts a new one there. In the
// opposite order the new ad would lose its handlers and the closed one would keep them.
void MobAdsNetwork::HandleRewardedAdClosed() {
    RemoveRewardedEvents();
    CreateAndLoadRewardedAd();
    Debug::Log("RewardedAdClosed event received");
}

void MobAdsNetwork::HandleRewardedAdLoaded() {
    Debug::Log("RewardedAdLoaded event received");
}

void MobAdsNetwork::HandleRewardedAdOpening() {
    Debug::Log("RewardedAdOpening event received");
}

// ---- rewarded interstitial ----

void MobAdsNetwork::CreateAndLoadRewardedInterstitialAd() {
    // The member is emptied here because the new ad arrives through adLoadCallback. Until then a
    // show request sees null and cannot show the destroyed ad.
    if (rewardedInterstitialAd) {
        rewardedInterstitialAd->Destroy();
        rewardedInterstitialAd = nullptr;
    }
    sdk().LoadRewardedInterstitial(RewardedInterstitialId, CreateAdRequest(),
                                   Handler(&MobAdsNetwork::adLoadCallback));
}

// A failed load leaves the member as CreateAndLoadRewardedInterstitialAd set it, null, so the next
// show request starts another load.
void MobAdsNetwork::adLoadCallback(mobads::MobRewardedInterstitial* ad, const mobads::AdError* error) {
    if (error != nullptr || ad == nullptr) {
        Debug::Log("Rewarded Interstitial Ad Not Loaded");
        return;
    }
    rewardedInterstitialAd = ad;
    ad->failedToPresent.Add(this, Handler(&MobAdsNetwork::HandleAdFailedToPresent));
    ad->presented.Add(this, Handler(&MobAdsNetwork::HandleAdDidPresent));
    ad->dismissed.Add(this, Handler(&MobAdsNetwork::HandleAdDidDismiss));
    ad->paid.Add(this, Handler(&MobAdsNetwork::HandlePaidEvent));
}

// A request that finds no ad starts a load and ends there. Nothing is shown when that ad arrives,
// so the caller has to ask again.
void MobAdsNetwork::ShowRewardedInterstitialAd() {
    if (rewardedInterstitialAd) {
        rewardedInterstitialAd->Show(Handler(&MobAdsNetwork::UserEarnedRewardCallback));
        return;
    }
    Debug::Log("Rewarded Interstitial ad is not ready yet");
    CreateAndLoadRewardedInterstitialAd();
}

void MobAdsNetwork::RemoveRewardedInterstitialEvents() {
    if (!rewardedInterstitialAd) return;
    rewardedInterstitialAd->failedToPresent.Remove(this);
    rewardedInterstitialAd->presented.Remove(this);
    rewardedInterstitialAd->dismissed.Remove(this);
    rewardedInterstitialAd->paid.Remove(this);
}

void MobAdsNetwork::UserEarnedRewardCallback(const mobads::Reward& /*reward*/) {
    Debug::Log("Reward Interstitial");
}

void MobAdsNetwork::HandleAdFailedToPresent(const mobads::AdError& /*error*/) {
    RemoveRewardedInterstitialEvents();
    Debug::Log("Rewarded interstitial ad has failed to present.");
}

void MobAdsNetwork::HandleAdDidPresent() {
    Debug::Log("Rewarded interstitial ad has presented.");
}

// The handlers come off first, since the load destroys the ad and clears the member that
// RemoveRewardedInterstitialEvents works on.
void MobAdsNetwork::HandleAdDidDismiss() {
    RemoveRewardedInterstitialEvents();
    CreateAndLoadRewardedInterstitialAd();
    Debug::Log("Rewarded interstitial ad has dismissed presentation.");
}

void MobAdsNetwork::HandlePaidEvent(const mobads::AdValue& /*value*/) {
    Debug::Log("Rewarded interstitial ad has received a paid event.");
}

}  // namespace ff::game
