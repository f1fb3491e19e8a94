/*
 * Decides how simulated ad loads and shows turn out, and runs their events in a later phase of the
 * frame. Answers and load delays come from the unit's own profile, or from the world's when it has
 * none. Post queues an event by real time, and AfterRoutines takes the due ones out, runs them in
 * order and then ticks the overlay.
 */
#include "addons/ads_sim/AdSimulation.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace ff::ads {

AdSimulation::AdSimulation(World& world) : world_(world), overlay_(world) {}

AdSimulation& Simulation(World& world) {
    return world.GetSystem<AdSimulation>();
}

void AdSimulation::SetProfile(FillProfile profile) {
    profile_ = profile;
    if (profile == FillProfile::Offline) world_.app().SetInternetReachability(NetworkReachability::NotReachable);
}

void AdSimulation::SetUnitProfile(const std::string& unit, FillProfile profile) {
    unitProfiles_[unit] = profile;
}

FillProfile AdSimulation::ProfileOf(const std::string& unit) const {
    auto it = unitProfiles_.find(unit);
    return it != unitProfiles_.end() ? it->second : profile_;
}

bool AdSimulation::networkReachable() const {
    return world_.app().internetReachability() != NetworkReachability::NotReachable;
}

LoadAnswer AdSimulation::AnswerLoad(const std::string& unit) {
    const FillProfile p = ProfileOf(unit);
    // The network comes first, so a unit set to Fill is still Unreachable while the device is
    // offline.
    if (!networkReachable() || p == FillProfile::Offline) return LoadAnswer::Unreachable;
    if (p == FillProfile::NoFill) return LoadAnswer::NoFill;
    // The number is drawn for flaky units only, so loads of other units do not shift the seeded
    // sequence.
    if (p == FillProfile::Flaky && random_.value() < kFlakyShare) return LoadAnswer::NoFill;
    return LoadAnswer::Filled;
}

bool AdSimulation::ShowFails(const std::string& unit) {
    return ProfileOf(unit) == FillProfile::Flaky && random_.value() < kFlakyShare;
}

double AdSimulation::InitDelay() const {
    return profile_ == FillProfile::Slow ? kSlowSeconds : kInitSeconds;
}

double AdSimulation::LoadDelay(const std::string& unit, LoadAnswer answer) const {
    // Tested before the profile, so an unreachable load on a slow unit answers after 0.2 s, not 3.
    if (answer == LoadAnswer::Unreachable) return kUnreachableSeconds;
    return ProfileOf(unit) == FillProfile::Slow ? kSlowSeconds : kLoadSeconds;
}

void AdSimulation::Post(double delay, std::function<void()> event) {
    const int64_t due = world_.time().realNowUs() + TimeState::ToMicros(std::max(delay, 0.0));
    queue_.push_back({due, nextOrder_++, std::move(event)});
}

UtcTime AdSimulation::UtcNow() const {
    if (utcSource_) return utcSource_();
    return UtcTime{std::chrono::system_clock::now()};
}

void AdSimulation::AfterRoutines() {
    // Only what was queued before this delivery began, and only what is due.
    const int64_t now = world_.time().realNowUs();
    const uint64_t limit = nextOrder_;
    std::vector<Event> due;
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->dueUs <= now && it->order < limit) {
            // Due events leave the queue before a handler runs, so a handler may Post without
            // disturbing this loop.
            due.push_back(std::move(*it));
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    // The queue is in posting order. If events posted with 0.5 s and then 0.2 s are both due by
    // this frame, the second runs first.
    std::sort(due.begin(), due.end(), [](const Event& a, const Event& b) {
        return a.dueUs != b.dueUs ? a.dueUs < b.dueUs : a.order < b.order;
    });
    for (Event& e : due) {
        try {
            e.fn();
        } catch (const std::exception& ex) {
            // A handler's fault costs that event only, as a callback's does in the frame.
            world_.log().Error(std::string("ad event handler failed: ") + ex.what());
        }
    }
    overlay_.Tick();
}

}  // namespace ff::ads
