#pragma once

#include <cstdint>

namespace ff::app {

// Whether the game should be paused, from the window's SDL events: out of focus, or minimised
// or hidden. Each state is tracked on its own, so a window given focus while still minimised
// stays paused until it is restored, and a restored window waits for its focus.
class WindowFocus {
public:
    // One SDL_WINDOWEVENT_* code; other codes change nothing. True when the pause state changed.
    bool Apply(uint8_t windowEvent);
    [[nodiscard]] bool paused() const { return !focused_ || minimised_; }

private:
    // A window that never hears about focus (no window manager) counts as focused.
    bool focused_ = true;
    bool minimised_ = false;
};

}  // namespace ff::app
