/*
 * Answers initialise, load and show requests the way an ad network would, posting each listener
 * call through the shared simulation instead of making it inside the request. Initialize must have
 * succeeded before Load or Show is called, since both test the flag at the moment of the call.
 * Load picks its answer at once, but the placement enters ready_ only when the delay has passed.
 * Show takes the entry out again and hands the ad to the overlay, whose click and end callbacks
 * lead back to the listener.
 */
#include "addons/ads_second/QuilloAds.h"

#include <algorithm>

#include "addons/ads_sim/AdSimulation.h"
#include "engine/core/World.h"

namespace ff::quillo {

namespace {

// The match is case-sensitive and may fall anywhere in the name: "Level_Rewarded" is rewarded,
// "level_rewarded" is an interstitial.
bool IsRewarded(const std::string& placementId) {
    return placementId.find("Rewarded") != std::string::npos;
}

}  // namespace

// sim_ is declared before banner_ in the class, so it is already bound when the banner takes it;
// keep that order.
QuilloAds::QuilloAds(World& world) : world_(world), sim_(ads::Simulation(world)), banner_(sim_) {}

QuilloAds& QuilloAds::Of(World& world) {
    return world.GetSystem<QuilloAds>();
}

bool QuilloAds::isSupported() const {
    const RuntimePlatform p = world_.app().platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

void QuilloAds::Initialize(const std::string& gameId, bool testMode,
                           Listener<QuilloInitializationListener> listener) {
    ++initializeCalls_;
    gameId_ = gameId;
    testMode_ = testMode;
    // The id is captured by value, so this answer judges the id of its own call even if a later
    // Initialize has changed gameId_.
    sim_.Post(sim_.InitDelay(), [this, gameId, listener] {
        QuilloInitializationListener* l = listener.get();
        // An empty id is reported ahead of a missing network. Reachability is read here, after the
        // delay, so it is the state at answer time that counts.
        if (gameId.empty()) {
            if (l) l->OnInitializationFailed(QuilloInitializationError::InvalidArgument, "the game id is empty");
            return;
        }
        if (!sim_.networkReachable()) {
            if (l)
                l->OnInitializationFailed(QuilloInitializationError::NetworkUnreachable,
                                          "the network is not reachable");
            return;
        }
        // Set before the callback, so a listener may call Load from inside
        // OnInitializationComplete. It is set even when no listener is left to hear of it.
        initialized_ = true;
        if (l) l->OnInitializationComplete();
    });
}

void QuilloAds::Load(const std::string& placementId, Listener<QuilloLoadListener> listener) {
    // Recorded before any check, so LoadsOf also counts requests that are refused.
    loads_.push_back(placementId);
    QuilloLoadError error = QuilloLoadError::NoFill;
    std::string message;
    ads::LoadAnswer answer = sim_.AnswerLoad(placementId);
    // The first matching case wins: an empty placement on an uninitialised network reports
    // Initialization, not InvalidArgument. The first two cases also overwrite the simulation's
    // answer, so that a would-be fill takes the failure path below.
    if (!initialized_) {
        answer = ads::LoadAnswer::NoFill;
        error = QuilloLoadError::Initialization;
        message = "the network is not initialised";
    } else if (placementId.empty()) {
        answer = ads::LoadAnswer::NoFill;
        error = QuilloLoadError::InvalidArgument;
        message = "no placement named";
    } else if (answer == ads::LoadAnswer::Unreachable) {
        error = QuilloLoadError::NoConnection;
        message = "the network is not reachable";
    } else if (answer == ads::LoadAnswer::NoFill) {
        // The error code needs no change here, because it starts out as NoFill.
        message = "no ad to show for placement '" + placementId + "'";
    }
    sim_.Post(sim_.LoadDelay(placementId, answer), [this, placementId, listener, answer, error, message] {
        // Done before the listener is looked up, so a load with no listener still makes the
        // placement ready, and a listener may call Show straight from its loaded callback. Loading
        // again only restarts the hour; it does not add a second show.
        if (answer == ads::LoadAnswer::Filled) ready_[placementId] = sim_.UtcNow();
        QuilloLoadListener* l = listener.get();
        if (l == nullptr) return;
        if (answer == ads::LoadAnswer::Filled) {
            l->OnQuilloAdsAdLoaded(placementId);
        } else {
            l->OnQuilloAdsFailedToLoad(placementId, error, message);
        }
    });
}

bool QuilloAds::IsReady(const std::string& placementId) const {
    auto it = ready_.find(placementId);
    // The limit is exclusive: an ad loaded at 12:00 is ready at 12:59 and no longer at 13:00. An
    // expired entry stays in the map until Show erases it or a new load overwrites it.
    return it != ready_.end() && sim_.UtcNow().HoursSince(it->second) < kLifetimeHours;
}

void QuilloAds::Show(const std::string& placementId, Listener<QuilloShowListener> listener) {
    // Failures are posted like other answers, and the listener is resolved only on delivery, so
    // one that has gone by then is skipped.
    auto fail = [this, placementId, listener](QuilloShowError error, std::string message) {
        sim_.Post(0, [placementId, listener, error, message] {
            if (QuilloShowListener* l = listener.get()) l->OnQuilloAdsShowFailure(placementId, error, message);
        });
    };
    if (!initialized_) return fail(QuilloShowError::NotInitialized, "the network is not initialised");
    if (!IsReady(placementId)) {
        ready_.erase(placementId);
        return fail(QuilloShowError::NotReady, "placement '" + placementId + "' is not ready");
    }
    // Tested before the entry is erased, so an ad refused because the screen is taken stays ready
    // for a later Show. A playback failure, tested after the erase, uses the load up.
    if (sim_.overlay().presenting()) return fail(QuilloShowError::AlreadyShowing, "another ad is on screen");
    ready_.erase(placementId);  // one show per load
    if (sim_.ShowFails(placementId)) return fail(QuilloShowError::VideoPlayerError, "the video could not play");
    const bool rewarded = IsRewarded(placementId);
    // pausesGame keeps its default of false, so this ad leaves the game's time scale alone.
    ads::FullScreenAd look{.network = "Quillo Ads",
                           .format = rewarded ? "Rewarded video" : "Interstitial",
                           .headline = rewarded ? "Stay to the end for the reward" : "Quick break, back soon",
                           .background = rewarded ? Color{0.22f, 0.10f, 0.30f, 1} : Color{0.30f, 0.10f, 0.16f, 1},
                           .seconds = rewarded ? kRewardedSeconds : kInterstitialSeconds,
                           .rewarded = rewarded};
    // The result can be ignored because presenting() was tested above, and Present refuses only
    // while another ad is up.
    sim_.overlay().Present(
        look,
        [this, placementId, listener] {
            sim_.Post(0, [placementId, listener] {
                if (QuilloShowListener* l = listener.get()) l->OnQuilloAdsShowClick(placementId);
            });
        },
        [this, placementId, listener](ads::AdEnd how) {
            const QuilloShowCompletionState state =
                how == ads::AdEnd::Completed ? QuilloShowCompletionState::Completed : QuilloShowCompletionState::Skipped;
            sim_.Post(0, [placementId, listener, state] {
                if (QuilloShowListener* l = listener.get()) l->OnQuilloAdsShowComplete(placementId, state);
            });
        });
    // Present does not call the end callback itself, so the start is queued before any click or
    // completion of this ad.
    sim_.Post(0, [placementId, listener] {
        if (QuilloShowListener* l = listener.get()) l->OnQuilloAdsShowStart(placementId);
    });
}

int QuilloAds::LoadsOf(const std::string& placementId) const {
    return static_cast<int>(std::count(loads_.begin(), loads_.end(), placementId));
}

}  // namespace ff::quillo
