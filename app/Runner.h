#pragma once

#include <chrono>
#include <iosfwd>

#include "app/Options.h"

namespace ff::app {

// Exit codes of the program.
inline constexpr int kExitOk = 0;
// A scene that does not load, missing assets, no display for a window, no off-screen
// context for screenshots.
inline constexpr int kExitSceneFailed = 1;
inline constexpr int kExitNoDisplay = 1;
// A run that went on but did not end well: a screenshot that was not written, or preference
// changes that could not be saved.
inline constexpr int kExitFailed = 1;
// A wrong option or value, a bad input script, a scene not in the build list.
inline constexpr int kExitUsage = 2;

// Runs the game without a window: loads the scene, steps fixed frames for the given time (or
// until the game quits) and prints every log line to `out` as it is written. Screenshots are
// drawn off screen at the --size. `started` is when the process began, for --verbose timings.
int RunHeadless(const Options& options, std::ostream& out,
                std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now());

// Runs the game in a window until it is closed, the game quits or --seconds have passed.
// `started` is when the process began, for the first-frame timing --verbose prints.
int RunWindowed(const Options& options, std::ostream& out, std::chrono::steady_clock::time_point started);

}  // namespace ff::app
