#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace ff {

int64_t TimeState::ToMicros(double seconds) {
    // Past a quarter of the range a wait is as good as forever; clamping there also keeps
    // llround in range and the clocks' sums from overflowing.
    constexpr int64_t kForever = INT64_MAX / 4;
    if (!std::isfinite(seconds)) return seconds > 0 ? kForever : 0;
    double us = seconds * 1e6;
    if (us >= static_cast<double>(kForever)) return kForever;
    if (us <= -static_cast<double>(kForever)) return -kForever;
    return std::llround(us);
}

bool TimeState::SetTimeScale(float scale) {
    if (!(scale >= 0) || !std::isfinite(scale)) return false;
    timeScale_ = scale;
    return true;
}

void TimeState::BeginFrame(int64_t realDeltaUs) {
    realDeltaUs = std::max<int64_t>(realDeltaUs, 0);
    ++frameCount_;
    realDeltaUs_ = realDeltaUs;
    realNowUs_ += realDeltaUs;
    scaledDeltaUs_ = std::llround(static_cast<double>(realDeltaUs) * static_cast<double>(timeScale_));
    scaledNowUs_ += scaledDeltaUs_;
    // A very long frame (a stall, a debugger pause) must not queue a burst of fixed steps.
    accumulatorUs_ += std::min(scaledDeltaUs_, kMaximumDeltaUs);
}

bool TimeState::NextFixedStep() {
    if (accumulatorUs_ < kFixedStepUs) {
        inFixedStep_ = false;
        return false;
    }
    accumulatorUs_ -= kFixedStepUs;
    fixedNowUs_ += kFixedStepUs;
    inFixedStep_ = true;
    return true;
}

}  // namespace ff
