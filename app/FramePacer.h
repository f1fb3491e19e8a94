#pragma once

namespace ff::app {

// Keeps frames to a target rate by sleeping, never spinning: each frame has a deadline one
// period after the last, and a frame that ran late moves the schedule on instead of trying to
// catch up with a burst of short frames.
class FramePacer {
public:
    static constexpr int kDefaultRate = 60;

    // Seconds to sleep before the next frame, given the clock now (seconds) and the rate the
    // game asks for (<= 0: the default rate).
    [[nodiscard]] double SleepBeforeNextFrame(double now, int targetRate);

private:
    double deadline_ = -1;
};

}  // namespace ff::app
