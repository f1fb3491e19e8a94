#pragma once

#include <chrono>

#include "engine/core/Reflection.h"

namespace ff::ads {

// A moment of the wall clock (UTC): what ads are timed by when their age matters across the
// app's stays in the background, which the game's own clocks do not count.
struct UtcTime {
    FF_CLASS(UtcTime, void)
public:
    std::chrono::system_clock::time_point at{};

    // Hours from `earlier` to this moment (negative when it is later).
    [[nodiscard]] double HoursSince(const UtcTime& earlier) const {
        return std::chrono::duration<double, std::ratio<3600>>(at - earlier.at).count();
    }
};

}  // namespace ff::ads
