/*
 * Tallies drawn and skipped frames twice, for the current reading and for the whole run; closing a
 * reading divides the first pair by the time it really spanned and clears only that pair: 33 drawn
 * in 0.55 s read "60 fps".
 */
#include "app/FrameCounter.h"

#include <cstdio>

namespace ff::app {

void FrameCounter::Count(bool drawn) {
    ++(drawn ? drawn_ : skipped_);
    ++(drawn ? drawnTotal_ : skippedTotal_);
}

void FrameCounter::Restart(double now) {
    since_ = now;
    drawn_ = 0;
    skipped_ = 0;
}

bool FrameCounter::Read(double now) {
    const double span = now - since_;
    if (span < kWindow) return false;
    char text[48];
    if (skipped_ == 0) {
        std::snprintf(text, sizeof text, "%.0f fps", static_cast<double>(drawn_) / span);
    } else {
        std::snprintf(text, sizeof text, "%.0f fps, %.0f skipped", static_cast<double>(drawn_) / span,
                      static_cast<double>(skipped_) / span);
    }
    text_ = text;
    Restart(now);
    return true;
}

}  // namespace ff::app
