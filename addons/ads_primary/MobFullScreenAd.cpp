/*
 * Takes a full-screen ad from loaded through showing to used. Present checks state, age and the
 * simulation's verdict before it asks the overlay for the screen. Failures, clicks, opening and
 * ending all reach the subclass hooks through Later, so no hook runs inside the call to Present.
 */
#include "addons/ads_primary/MobFullScreenAd.h"

#include "addons/ads_primary/MobAds.h"
#include "addons/ads_sim/AdSimulation.h"

namespace ff::mobads {

FF_REGISTER(MobFullScreenAd) {}

bool MobFullScreenAd::Expired() const {
    // The limit itself counts as expired: with a lifetime of 4 hours, 3.9 passes and 4.0 does not.
    return sdk_.sim().UtcNow().HoursSince(loadedAt_) >= lifetimeHours_;
}

bool MobFullScreenAd::IsLoaded() const {
    return !destroyed() && state_ == State::Loaded && !Expired();
}

void MobFullScreenAd::LoadThen(std::function<void(const AdError*)> done) {
    loadDone_ = std::move(done);
    BeginLoad();
}

void MobFullScreenAd::Loaded() {
    // The member is emptied before the call, so one callback cannot answer two loads.
    if (auto done = std::exchange(loadDone_, nullptr)) done(nullptr);
}

void MobFullScreenAd::LoadFailed(const AdError& error) {
    auto done = std::exchange(loadDone_, nullptr);
    // Without a LoadThen callback the failure passes silently and the object is kept.
    if (!done) return;
    done(&error);
    Destroy();
}

void MobFullScreenAd::Present(const ads::FullScreenAd& look) {
    if (destroyed()) return;
    auto fail = [this](AdError error) {
        Later(0, [error](MobAd& ad) { static_cast<MobFullScreenAd&>(ad).ShowFailed(error); });
    };
    if (state_ != State::Loaded) {
        fail({AdError::NotReady, state_ == State::Used || state_ == State::Showing
                                     ? "the ad was shown already: load a new one"
                                     : "the ad has not loaded"});
        return;
    }
    if (Expired()) {
        // The ad is spent from here on: a second Show reports NotReady, no longer Expired.
        state_ = State::Used;
        fail({AdError::Expired, "the ad loaded too long ago: load a new one"});
        return;
    }
    ads::AdSimulation& sim = sdk_.sim();
    if (sim.ShowFails(unitId())) {
        state_ = State::Used;
        fail({AdError::Internal, "the ad could not be shown"});
        return;
    }
    ads::FullScreenAd shown = look;
    shown.network = "MobAds";
    shown.pausesGame = true;
    const bool onScreen = sim.overlay().Present(
        shown,
        [self = Ref<MobAd>(this)] {
            if (self && !self->destroyed()) static_cast<MobFullScreenAd&>(*self).Later(0, [](MobAd& ad) {
                static_cast<MobFullScreenAd&>(ad).Clicked();
            });
        },
        [self = Ref<MobAd>(this)](ads::AdEnd how) {
            // The overlay can outlast a Destroy, so an ad that has ended reports nothing more.
            if (!self || self->destroyed()) return;
            auto& ad = static_cast<MobFullScreenAd&>(*self);
            ad.state_ = State::Used;
            ad.Later(0, [how](MobAd& a) { static_cast<MobFullScreenAd&>(a).Ended(how); });
        });
    // The state stays Loaded here, unlike in the failures above, so the same ad can be shown once
    // the screen is free, if it has not expired by then.
    if (!onScreen) {
        fail({AdError::Busy, "another full-screen ad is on screen"});
        return;
    }
    state_ = State::Showing;
    Later(0, [](MobAd& ad) { static_cast<MobFullScreenAd&>(ad).Opened(); });
}

}  // namespace ff::mobads
