/*
 * Starts an interstitial's loads and supplies the wording, colour and length it is shown with.
 */
#include "addons/ads_primary/MobInterstitial.h"

namespace ff::mobads {

FF_REGISTER(MobInterstitial) {}

void MobInterstitial::LoadAd(const AdRequest& /*request*/) {
    BeginLoad();
}

void MobInterstitial::Show() {
    Present({.format = "Interstitial",
             .headline = "Forge your way through ten levels",
             .background = {0.12f, 0.16f, 0.28f, 1},
             .seconds = kSeconds});
}

}  // namespace ff::mobads
