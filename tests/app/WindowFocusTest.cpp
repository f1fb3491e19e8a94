/*
 * Runs tables of SDL window events through WindowFocus and checks the paused state after each
 * event. Each case gets a fresh WindowFocus, so nothing carries over from one sequence to the
 * next. The value Apply returns is checked as well: it must be true exactly when the event changed
 * the paused state.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "app/WindowFocus.h"

namespace ff::app {
namespace {

// Sequences of SDL window events as window systems send them, and whether the game is paused
// after each one.
TEST(WindowFocusTest, PausesWhileOutOfFocusOrMinimisedAndResumesWhenBothAreOver) {
    // `paused` is the state expected once `event` has been applied, not before it.
    struct Step {
        uint8_t event;
        bool paused;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // Focus and visibility are separate reasons to pause, and the game resumes only when neither
    // holds. In the second case RESTORED still leaves it paused because focus is away; in the
    // third FOCUS_GAINED does, because the window is still minimised.
    const Case cases[] = {
        {"focus away and back", {{SDL_WINDOWEVENT_FOCUS_LOST, true}, {SDL_WINDOWEVENT_FOCUS_GAINED, false}}},
        {"minimised: focus goes first, comes back last",
         {{SDL_WINDOWEVENT_FOCUS_LOST, true},
          {SDL_WINDOWEVENT_MINIMIZED, true},
          {SDL_WINDOWEVENT_HIDDEN, true},
          {SDL_WINDOWEVENT_SHOWN, true},
          {SDL_WINDOWEVENT_RESTORED, true},
          {SDL_WINDOWEVENT_FOCUS_GAINED, false}}},
        {"focus given while still minimised",
         {{SDL_WINDOWEVENT_MINIMIZED, true},
          {SDL_WINDOWEVENT_FOCUS_GAINED, true},
          {SDL_WINDOWEVENT_EXPOSED, true},
          {SDL_WINDOWEVENT_RESTORED, false}}},
        {"hidden and shown without focus events",
         {{SDL_WINDOWEVENT_HIDDEN, true}, {SDL_WINDOWEVENT_SHOWN, false}}},
        {"maximised out of the task bar",
         {{SDL_WINDOWEVENT_MINIMIZED, true}, {SDL_WINDOWEVENT_MAXIMIZED, false}}},
        {"moves, resizes and the pointer change nothing",
         {{SDL_WINDOWEVENT_MOVED, false},
          {SDL_WINDOWEVENT_SIZE_CHANGED, false},
          {SDL_WINDOWEVENT_LEAVE, false},
          {SDL_WINDOWEVENT_ENTER, false},
          {SDL_WINDOWEVENT_TAKE_FOCUS, false}}},
        {"repeated focus loss is one pause",
         {{SDL_WINDOWEVENT_FOCUS_LOST, true},
          {SDL_WINDOWEVENT_FOCUS_LOST, true},
          {SDL_WINDOWEVENT_FOCUS_GAINED, false}}},
    };
    for (const Case& c : cases) {
        WindowFocus focus;
        bool paused = false;
        int i = 0;
        for (const Step& s : c.steps) {
            const bool changed = focus.Apply(s.event);
            EXPECT_EQ(focus.paused(), s.paused) << c.what << ", step " << i;
            // `paused` still holds the state before this event, so it must be updated after this
            // check. On a repeated FOCUS_LOST both values are true, and Apply must return false.
            EXPECT_EQ(changed, s.paused != paused) << c.what << ", step " << i;
            paused = focus.paused();
            ++i;
        }
    }
}

}  // namespace
}  // namespace ff::app
