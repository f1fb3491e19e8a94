/*
 * Folds SDL window events into two independent flags and reports only when the pause state they
 * make together flips.
 */
#include "app/WindowFocus.h"

#include <SDL.h>

namespace ff::app {

bool WindowFocus::Apply(uint8_t windowEvent) {
    const bool before = paused();
    switch (windowEvent) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            break;
        default:
            break;
    }
    // Losing focus and then being minimised gives true once: the second event finds paused()
    // already true.
    return paused() != before;
}

}  // namespace ff::app
