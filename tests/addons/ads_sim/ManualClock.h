#pragma once

#include <chrono>

#include "addons/ads_sim/AdSimulation.h"
#include "engine/core/World.h"

namespace ff::ads::test {

// A wall clock that stands still until the test moves it, put into the world's simulation.
class ManualClock {
public:
    explicit ManualClock(World& world) {
        Simulation(world).SetUtcSource([this] { return now_; });
    }
    void Advance(std::chrono::seconds by) { now_.at += by; }
    [[nodiscard]] UtcTime now() const { return now_; }

private:
    UtcTime now_{std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 50)};
};

}  // namespace ff::ads::test
