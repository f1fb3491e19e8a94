#pragma once

#include <string>

#include "engine/core/Engine.h"

namespace ff::game {

// Forwards a button to the ad hub: each operation calls the hub's of the same purpose, and
// does nothing without a hub. ChangeScene loads a scene by name.
class AdsCallingScript : public Behaviour {
    FF_CLASS(AdsCallingScript, Behaviour)
public:
    void ChangeScene(std::string sceneName);
    void ShowBanner();
    void HideBanner();
    void ShowCustomBanner();
    void HideCustomBanner();
    void ShowInterstitialAd();
    void ShowRewardedAd();
    void ShowRewawrdedInterstitialAd();
    void ShowAppOpenAd();
    void ShowNativeAd();
    void HideNativeAd();
};

}  // namespace ff::game
