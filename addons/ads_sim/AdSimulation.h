#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "addons/ads_sim/AdOverlay.h"
#include "addons/ads_sim/FillProfile.h"
#include "addons/ads_sim/UtcTime.h"
#include "engine/core/WorldSystem.h"
#include "engine/platform/Random.h"

namespace ff {
class World;
}

namespace ff::ads {

// What a simulated network answers to a load.
enum class LoadAnswer { Filled, NoFill, Unreachable };

// The part the two simulated ad networks share: the fill profile that decides their
// answers, the queue that hands their events to the game on the main thread, the wall clock
// and the overlay their ads are drawn in. One per world (World::GetSystem).
//
// Events are posted with a delay in real time and delivered in the frame's routine phase
// (after routines and timed calls), oldest due first; an event posted while events are
// being delivered waits for the next frame, so a handler that asks again at once cannot spin.
class AdSimulation : public WorldSystem {
public:
    static constexpr SystemOrder kOrder{kPhaseAfterRoutines, 250, "ad events"};  // see World.h
    // Real seconds the networks take.
    static constexpr double kInitSeconds = 0.25;
    static constexpr double kLoadSeconds = 0.5;
    static constexpr double kSlowSeconds = 3;       // init and loads with the slow profile
    static constexpr double kUnreachableSeconds = 0.2;
    static constexpr double kFlakyShare = 0.3;       // of loads, and of shows, that fail

    explicit AdSimulation(World& world);

    [[nodiscard]] FillProfile profile() const { return profile_; }
    // Offline takes the device's network away, as --offline does (the device may get it back
    // later); the others leave it as it is.
    void SetProfile(FillProfile profile);
    // One unit id or placement answers as this profile whatever the world's is (tests).
    void SetUnitProfile(const std::string& unit, FillProfile profile);
    void Seed(uint64_t seed) { random_.Seed(seed); }

    // ---- for the simulated SDKs ----
    [[nodiscard]] bool networkReachable() const;
    // Whether a load of this unit fills; the flaky profile draws its share here.
    [[nodiscard]] LoadAnswer AnswerLoad(const std::string& unit);
    // Whether a show of this unit fails by itself (the flaky profile's share).
    [[nodiscard]] bool ShowFails(const std::string& unit);
    // How long an initialisation or a load of this unit takes, in real seconds.
    [[nodiscard]] double InitDelay() const;
    [[nodiscard]] double LoadDelay(const std::string& unit, LoadAnswer answer) const;

    // `event` runs in the routine phase of the first frame at least `delay` real seconds on.
    void Post(double delay, std::function<void()> event);
    [[nodiscard]] std::size_t pendingEvents() const { return queue_.size(); }

    // The wall clock. Tests put their own in (a fixed moment they move by hand).
    [[nodiscard]] UtcTime UtcNow() const;
    void SetUtcSource(std::function<UtcTime()> source) { utcSource_ = std::move(source); }

    [[nodiscard]] AdOverlay& overlay() { return overlay_; }
    [[nodiscard]] World& world() { return world_; }

    void AfterRoutines() override;

private:
    struct Event {
        int64_t dueUs;
        uint64_t order;
        std::function<void()> fn;
    };
    [[nodiscard]] FillProfile ProfileOf(const std::string& unit) const;

    World& world_;
    FillProfile profile_ = FillProfile::Fill;
    std::unordered_map<std::string, FillProfile> unitProfiles_;
    Random random_{0x5eedad5};
    std::vector<Event> queue_;
    uint64_t nextOrder_ = 0;
    std::function<UtcTime()> utcSource_;
    AdOverlay overlay_;
};

// The world's simulation (made on first use).
[[nodiscard]] AdSimulation& Simulation(World& world);

}  // namespace ff::ads
