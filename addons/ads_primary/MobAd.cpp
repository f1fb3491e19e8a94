/*
 * Takes a load from request to answer for the ad types built on it. BeginLoad asks the simulation
 * at once, but the answer reaches Loaded or LoadFailed only after the delay, through Later. Later
 * checks the flag that Destroy sets, so an event still pending then is dropped.
 */
#include "addons/ads_primary/MobAd.h"

#include "addons/ads_primary/MobAds.h"
#include "addons/ads_sim/AdSimulation.h"

namespace ff::mobads {

FF_REGISTER(MobAd) {}

MobAd::MobAd(MobAds& sdk, const char* format, std::string unitId) : sdk_(sdk), format_(format), unitId_(std::move(unitId)) {
    SetId(std::string(format) + " '" + unitId_ + "' #" + std::to_string(sdk.NextSerial()));
}

void MobAd::Destroy() {
    if (destroyed_) return;
    // Set before the hook runs, so a Destroy called from inside Destroyed returns at once.
    destroyed_ = true;
    Destroyed();
}

void MobAd::Later(double delay, std::function<void(MobAd&)> event) {
    sdk_.sim().Post(delay, [self = Ref<MobAd>(this), event = std::move(event)] {
        if (self && !self->destroyed()) event(*self);
    });
}

void MobAd::BeginLoad() {
    ads::AdSimulation& sim = sdk_.sim();
    sdk_.RecordLoad(*this);
    state_ = State::Loading;
    // Two loads in a row capture 1 and 2; when the first answer comes the member is already 2, so
    // only the second one reports.
    const uint32_t generation = ++loadGeneration_;
    ads::LoadAnswer answer = sim.AnswerLoad(unitId_);
    AdError error;
    // An empty unit id overrides whatever the simulation answered, and NoFill then sends the
    // callback down the failure path.
    if (unitId_.empty()) {
        error = {AdError::InvalidRequest, "the request names no ad unit"};
        answer = ads::LoadAnswer::NoFill;
    } else if (answer == ads::LoadAnswer::Unreachable) {
        error = {AdError::NetworkError, "the network is not reachable"};
    } else if (answer == ads::LoadAnswer::NoFill) {
        error = {AdError::NoFill, "no ad to show for unit '" + unitId_ + "'"};
    }
    Later(sim.LoadDelay(unitId_, answer), [generation, answer, error](MobAd& ad) {
        if (generation != ad.loadGeneration_) return;  // a newer load took its place
        if (answer == ads::LoadAnswer::Filled) {
            ad.state_ = State::Loaded;
            ad.loadedAt_ = ad.sdk_.sim().UtcNow();
            ad.Loaded();
        } else {
            ad.state_ = State::Failed;
            ad.LoadFailed(error);
        }
    });
}

}  // namespace ff::mobads
