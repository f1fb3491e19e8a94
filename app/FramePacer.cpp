#include "app/FramePacer.h"

namespace ff::app {

double FramePacer::SleepBeforeNextFrame(double now, int targetRate) {
    double period = 1.0 / (targetRate > 0 ? targetRate : kDefaultRate);
    if (deadline_ < 0) deadline_ = now;
    deadline_ += period;
    if (deadline_ <= now) {
        // Late: start a fresh schedule from now.
        deadline_ = now;
        return 0;
    }
    if (deadline_ - now > period) deadline_ = now + period;  // the clock went back
    return deadline_ - now;
}

}  // namespace ff::app
