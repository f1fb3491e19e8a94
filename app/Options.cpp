#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "engine/data/TypeCatalogue.h"

namespace ff::app {

namespace {

// "540x960": both sides 1..16384.
std::string ParseSize(const std::string& text, int& width, int& height) {
    std::size_t x = text.find('x');
    if (x == std::string::npos) return "expected WIDTHxHEIGHT, as 540x960";
    int w = 0, h = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [p1, e1] = std::from_chars(begin, begin + x, w);
    auto [p2, e2] = std::from_chars(begin + x + 1, end, h);
    if (e1 != std::errc() || p1 != begin + x || e2 != std::errc() || p2 != end)
        return "expected WIDTHxHEIGHT, as 540x960";
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return "each side must be 1 to 16384 pixels";
    width = w;
    height = h;
    return {};
}

// "FILE@SECONDS": the last '@' splits, so a file name may hold one.
std::string ParseShot(const std::string& text, ScreenshotRequest& shot) {
    std::size_t at = text.rfind('@');
    if (at == std::string::npos || at == 0) return "expected FILE@SECONDS, as shot.png@2.5";
    std::string seconds = text.substr(at + 1);
    std::size_t used = 0;
    double value = -1;
    try {
        value = std::stod(seconds, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != seconds.size() || !std::isfinite(value) || value < 0)
        return "expected FILE@SECONDS with SECONDS a number of at least 0, as shot.png@2.5";
    shot.path = text.substr(0, at);
    shot.at = value;
    return {};
}

}  // namespace

std::optional<int> ParseOptions(int argc, const char* const* argv, Options& o, std::ostream& out,
                                std::ostream& err) {
    CLI::App cli{"Fangforge: a 3D action game. Without --headless it opens a window."};
    bool describe = false;
    cli.add_flag("--describe", describe,
                 "Print every class, enum and record a scene can use, with fields and operations, as JSON");
    cli.add_flag("--headless", o.headless,
                 "Run without a window, frames as fast as possible with a fixed step");
    cli.add_option("--scene", o.scene, "Start at this scene of the build list instead of the first");
    cli.add_option("--seconds", o.seconds, "Stop after this many seconds of game frames")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--step", o.step, "Headless frame length in seconds")->check(CLI::Range(0.0001, 1.0));
    cli.add_option("--data-dir", o.dataDir, "Folder for saved preferences (default: the user's data folder)");
    cli.add_option("--assets", o.assetDir, "Folder with build.json, scenes and assets");
    cli.add_option("--seed", o.seed, "Seed for the random numbers");
    cli.add_flag("--offline", o.offline, "Report no network");
    cli.add_option("--ads", o.ads,
                   "What the simulated ad networks answer: fill (everything loads), nofill (no load "
                   "fills), slow (loads take seconds), flaky (some loads and shows fail), offline (no network)")
        ->check(CLI::IsMember({"fill", "nofill", "slow", "flaky", "offline"}))
        ->type_name("PROFILE");
    cli.add_flag("-v,--verbose", o.verbose, "Print debug lines of the log too, and start-up timings");
    cli.add_option_function<std::string>(
           "--size",
           [&o](const std::string& text) {
               if (std::string why = ParseSize(text, o.width, o.height); !why.empty())
                   throw CLI::ValidationError("--size", why);
           },
           "Window (or headless picture) size WIDTHxHEIGHT in pixels (default 540x960)")
        ->type_name("WxH");
    cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
    cli.add_flag("--fps", o.showFps, "Show the rate of frames drawn (and of still frames skipped) in a corner");
    cli.add_flag("--gizmos", o.gizmos, "Draw the debug gizmos and lines of the scene (markers, paths, colliders)");
    cli.add_option("--input", o.inputScript, "Replay the timed pointer and key events of this file")
        ->check(CLI::ExistingFile);
    cli.add_option_function<std::vector<std::string>>(
           "--screenshot",
           [&o](const std::vector<std::string>& values) {
               for (const std::string& text : values) {
                   ScreenshotRequest shot;
                   if (std::string why = ParseShot(text, shot); !why.empty())
                       throw CLI::ValidationError("--screenshot", why);
                   o.screenshots.push_back(shot);
               }
           },
           "Write a PNG of the screen after SECONDS of real time; repeatable")
        ->type_name("FILE@SECONDS")
        ->take_all();
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "fangforge: " << e.what() << " (see --help)\n";
        return 2;
    }
    if (describe) {
        out << ::ff::DescribeTypes();
        return 0;
    }
    // Found out at the end of a long run, these would only cost the run.
    for (const ScreenshotRequest& shot : o.screenshots) {
        const std::filesystem::path folder = std::filesystem::path(shot.path).parent_path();
        std::error_code ec;
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
            err << "fangforge: --screenshot " << shot.path << ": the folder " << folder.string()
                << " does not exist (see --help)\n";
            return 2;
        }
        if (o.seconds >= 0 && shot.at > o.seconds + 1e-6) {
            err << "fangforge: --screenshot " << shot.path << "@" << shot.at
                << " comes after the run's --seconds " << o.seconds << " (see --help)\n";
            return 2;
        }
    }
    return std::nullopt;
}

}  // namespace ff::app
