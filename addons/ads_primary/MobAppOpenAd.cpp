/*
 * Loads an app-open ad for a single callback and presents it with a label that follows the
 * orientation given at load.
 */
#include "addons/ads_primary/MobAppOpenAd.h"

namespace ff::mobads {

FF_REGISTER(MobAppOpenAd) {}

void MobAppOpenAd::Load(ScreenOrientation orientation, std::function<void(MobAppOpenAd*, const AdError*)> done) {
    orientation_ = orientation;
    // One of the two pointers passed on is always null: the error on success, the ad on failure.
    LoadThen([this, done = std::move(done)](const AdError* error) { done(error ? nullptr : this, error); });
}

void MobAppOpenAd::Show() {
    Present({.format = orientation_ == ScreenOrientation::Portrait ? "App-open ad" : "App-open ad (landscape)",
             .headline = "Welcome back",
             .background = {0.30f, 0.20f, 0.08f, 1},
             .seconds = kSeconds});
}

}  // namespace ff::mobads
