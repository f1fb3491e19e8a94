#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace ff::app {

// A picture to write once the game has run for `at` seconds of real (unscaled) time.
struct ScreenshotRequest {
    std::string path;
    double at = 0;
};

// Bounds of the numbers the command line takes. Longer than anyone runs the game on purpose, and
// small enough that a frame count made from them is exact.
inline constexpr double kMaxSeconds = 1e6;
inline constexpr double kMinStep = 0.0001;
inline constexpr double kMaxStep = 1.0;

// What the fangforge program was asked to do.
struct Options {
    bool headless = false;
    std::string scene;       // name; empty = the first scene of the build list
    double seconds = -1;     // < 0: until the game quits
    double step = 1.0 / 60;  // headless frame length in seconds
    std::string dataDir;     // preference folder; empty = the platform default
    std::string assetDir;    // scene and asset folder; empty = the built-in default
    uint64_t seed = 0;
    bool offline = false;
    std::string ads = "fill";  // what the simulated ad networks answer: fill, nofill, slow, flaky, offline
    bool verbose = false;
    int width = 540;  // window (or off-screen picture) size in pixels
    int height = 960;
    bool fullscreen = false;
    bool showFps = false;
    bool gizmos = false;      // draw the debug gizmos (and the other debug lines) over the scene
    std::string inputScript;  // timed input events to replay; empty = none
    std::vector<ScreenshotRequest> screenshots;
};

// Parses the command line. Returns the exit code when the program should stop now (help
// printed: 0; a wrong option or value: 2, refused in one line on `err`), nothing otherwise.
std::optional<int> ParseOptions(int argc, const char* const* argv, Options& options, std::ostream& out,
                                std::ostream& err);

}  // namespace ff::app
