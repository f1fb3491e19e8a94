#pragma once

#include <iosfwd>

#include "app/Options.h"

namespace ff::app {

// Exit codes of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitSceneFailed = 1;
inline constexpr int kExitUsage = 2;

// Runs the game without a window: loads the scene, steps fixed frames for the given time (or
// until the game quits) and prints every log line to `out` as it is written.
int RunHeadless(const Options& options, std::ostream& out);

}  // namespace ff::app
