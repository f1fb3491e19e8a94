#include "app/FrameClock.h"

#include <algorithm>

namespace ff::app {

double FrameClock::Tick(double now) {
    if (paused_) return 0;
    double frame = now - last_ - pausedFor_;
    last_ = now;
    pausedFor_ = 0;
    // A clock that went backwards (it should not) gives an empty frame rather than a negative one.
    return std::clamp(frame, 0.0, kMaxFrame);
}

void FrameClock::Pause(double now) {
    if (paused_) return;
    paused_ = true;
    pausedAt_ = now;
}

void FrameClock::Resume(double now) {
    if (!paused_) return;
    paused_ = false;
    pausedFor_ += std::max(0.0, now - pausedAt_);
}

}  // namespace ff::app
