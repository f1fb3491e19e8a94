/*
 * Builds an Options from the command line with CLI11. Small parsers judge the text of sizes,
 * numbers and screenshot requests; the callbacks that ParseOptions registers turn a refusal into
 * CLI::ValidationError, which ends as one line on err and code 2. Fields of the caller's Options
 * are written while cli.parse runs, so after a refusal some may already be changed. Checks that
 * compare several options wait until parsing is over.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "app/InputScript.h"
#include "engine/data/TypeCatalogue.h"

namespace ff::app {

namespace {

// "540x960": both sides 1..16384.
std::string ParseSize(const std::string& text, int& width, int& height) {
    // The first 'x' splits. In "540x960x2" the second number stops at the next 'x', short of the
    // end, so the text is refused.
    std::size_t x = text.find('x');
    if (x == std::string::npos) return "expected WIDTHxHEIGHT, as 540x960";
    // Parsed into locals, so width and height keep their values unless both sides pass.
    int w = 0, h = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [p1, e1] = std::from_chars(begin, begin + x, w);
    auto [p2, e2] = std::from_chars(begin + x + 1, end, h);
    // from_chars accepts a number followed by other text, so the end pointers are compared too. A
    // missing side, as in "540x", is an empty range and gives an error code.
    if (e1 != std::errc() || p1 != begin + x || e2 != std::errc() || p2 != end)
        return "expected WIDTHxHEIGHT, as 540x960";
    // A minus sign gets through from_chars: "-5x960" parses as -5 and is refused here.
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return "each side must be 1 to 16384 pixels";
    width = w;
    height = h;
    return {};
}

// A plain decimal number: digits with an optional fraction and exponent, as 2, 0.25 or 1e3.
// Hexadecimal (0x10), infinities, NaN, a leading '+' or spaces are not numbers here, and
// neither is anything outside [min, max].
bool Decimal(const std::string& text, double min, double max, double& value) {
    // The first character is tested because from_chars itself would accept "-1", "inf" and "nan".
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '.'))
        return false;
    double parsed = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, parsed, std::chars_format::general);
    // For "0x10" the parse gives 0 and stops at the 'x', so p != end refuses it; "1e999" fails
    // through ec.
    if (ec != std::errc() || p != end || !std::isfinite(parsed) || parsed < min || parsed > max) return false;
    value = parsed;
    return true;
}

// A whole number in decimal digits only: a leading 0 does not make it octal, nor 0x hexadecimal.
bool Whole(const std::string& text, uint64_t& value) {
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return false;
    const char* end = text.data() + text.size();
    // Writes straight into value, which therefore counts only when true is returned: "12ab" stores
    // 12 and gives false. A number of 2^64 or more fails with an error code.
    auto [p, ec] = std::from_chars(text.data(), end, value, 10);
    return ec == std::errc() && p == end;
}

// Adds an option whose value is a plain decimal number in [min, max].
void AddDecimal(CLI::App& cli, const std::string& name, double& target, double min, double max,
                const std::string& help, const std::string& range) {
    // The callback runs during cli.parse, after this function has returned, so it copies name,
    // bounds and range. Only target is held by reference and must live until parsing ends. Taking
    // the value as text leaves Decimal to decide what counts as a number.
    cli.add_option_function<std::string>(
           name,
           [&target, name, min, max, range](const std::string& text) {
               if (!Decimal(text, min, max, target))
                   throw CLI::ValidationError(name, "'" + text + "' is not " + range);
           },
           help)
        ->type_name("S");
}

// Adds an option naming a folder or a scene (`kind`, shown in help as `typeName`); an empty
// value would silently mean the default.
void AddPath(CLI::App& cli, const std::string& name, std::string& target, const std::string& help,
             const char* kind, const char* typeName) {
    // kind is captured as a bare pointer and target by reference, so both must last until
    // cli.parse is done; the callers pass string literals for kind.
    cli.add_option_function<std::string>(
           name,
           [&target, name, kind](const std::string& text) {
               if (text.empty())
                   throw CLI::ValidationError(name, std::string("needs a ") + kind + ", not \"\"");
               target = text;
           },
           help)
        ->type_name(typeName);
}

// "FILE@SECONDS": the last '@' splits, so a file name may hold one.
std::string ParseShot(const std::string& text, ScreenshotRequest& shot) {
    std::size_t at = text.rfind('@');
    if (at == std::string::npos || at == 0) return "expected FILE@SECONDS, as shot.png@2.5";
    double value = -1;
    // "shot.png@" hands Decimal an empty text, which it refuses. The shot is filled in only after
    // this check.
    if (!Decimal(text.substr(at + 1), 0, kMaxSeconds, value))
        return "expected FILE@SECONDS with SECONDS a number from 0 to 1000000, as shot.png@2.5";
    shot.path = text.substr(0, at);
    shot.at = value;
    return {};
}

}  // namespace

// An option that is not given leaves its field as the caller set it. Help and parse errors are
// settled first, then --describe, then the screenshot checks, so --describe prints its JSON even
// when a screenshot folder is missing.
std::optional<int> ParseOptions(int argc, const char* const* argv, Options& o, std::ostream& out,
                                std::ostream& err) {
    CLI::App cli{"Fangforge: a 3D action game. Without --headless it opens a window."};
    bool describe = false;
    cli.add_flag("--describe", describe,
                 "Print every class, enum and record a scene can use, with fields and operations, as JSON");
    cli.add_flag("--headless", o.headless,
                 "Run without a window, frames as fast as possible with a fixed step; without "
                 "--seconds it runs until the game quits");
    AddPath(cli, "--scene", o.scene, "Start at this scene of the build list instead of the first", "scene",
            "NAME");
    // Values below 0 are refused, so the default of -1 stays free to mean that no limit was given.
    AddDecimal(cli, "--seconds", o.seconds, 0, kMaxSeconds,
               "Stop after this many seconds of game frames (0 to 1000000; default: until the game quits)",
               "a number of seconds from 0 to 1000000");
    // The lower bound keeps the step above zero, since RunHeadless divides the seconds by it: at
    // most 1000000 / 0.0001 = 1e10 frames.
    AddDecimal(cli, "--step", o.step, kMinStep, kMaxStep, "Headless frame length in seconds (0.0001 to 1)",
               "a number of seconds from 0.0001 to 1");
    AddPath(cli, "--data-dir", o.dataDir, "Folder for saved preferences (default: the user's data folder)",
            "folder", "DIR");
    AddPath(cli, "--assets", o.assetDir, "Folder with build.json, scenes and assets", "folder", "DIR");
    cli.add_option_function<std::string>(
           "--seed",
           [&o](const std::string& text) {
               if (!Whole(text, o.seed))
                   throw CLI::ValidationError("--seed",
                                              "'" + text + "' is not a whole number from 0 to 2^64-1");
           },
           "Seed for the random numbers (decimal digits)")
        ->type_name("N");
    cli.add_flag("--offline", o.offline, "Report no network");
    cli.add_option(
           "--ads", o.ads,
           "What the simulated ad networks answer: fill (everything loads), nofill (no load "
           "fills), slow (loads take seconds), flaky (some loads and shows fail), offline (no network)")
        ->check(CLI::IsMember({"fill", "nofill", "slow", "flaky", "offline"}))
        ->type_name("PROFILE");
    cli.add_flag("-v,--verbose", o.verbose, "Print debug lines of the log too, and start-up timings");
    cli.add_option_function<std::string>(
           "--size",
           [&o](const std::string& text) {
               // An empty string from the parser means the text was accepted; anything else is the
               // reason shown to the user.
               if (std::string why = ParseSize(text, o.width, o.height); !why.empty())
                   throw CLI::ValidationError("--size", why);
           },
           "Window (or headless picture) size WIDTHxHEIGHT in pixels (default 540x960)")
        ->type_name("WxH");
    cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen");
    cli.add_flag("--fps", o.showFps,
                 "Show the rate of frames drawn (and of still frames skipped) in a corner");
    cli.add_flag("--gizmos", o.gizmos,
                 "Draw the debug gizmos and lines of the scene (markers, paths, colliders)");
    cli.add_option_function<std::string>(
           "--input",
           [&o](const std::string& text) {
               // Only the returned reason is used here, and the path is what gets kept. A script
               // that is refused thus stops the program at the command line.
               if (std::string why = ReadInputScriptFile(text, nullptr); !why.empty())
                   throw CLI::ValidationError("--input", "'" + text + "' " + why);
               o.inputScript = text;
           },
           "Replay the timed pointer and key events of this file (a regular file of at most 16 MB)")
        ->type_name("FILE");
    // take_all gathers the values of repeated uses, so the callback gets them together in one
    // vector.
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
        // CallForHelp is itself a ParseError, so its handler has to stand first; otherwise --help
        // would end as a refusal with code 2.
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
        // A bare name such as "shot.png" has an empty parent path and goes to the current folder,
        // so there is nothing to check.
        const std::filesystem::path folder = std::filesystem::path(shot.path).parent_path();
        std::error_code ec;
        // With the error_code overload a failed lookup gives false instead of throwing, and is
        // reported like a missing folder.
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
            err << "fangforge: --screenshot " << shot.path << ": the folder " << folder.string()
                << " does not exist (see --help)\n";
            return 2;
        }
        // Without a limit no time is too late. The 1e-6 is slack for rounding, the same as in
        // RunWindowed's end test: with --seconds 2.5 a shot at 2.5 passes and one at 2.6 is
        // refused.
        if (o.seconds >= 0 && shot.at > o.seconds + 1e-6) {
            err << "fangforge: --screenshot " << shot.path << "@" << shot.at
                << " comes after the run's --seconds " << o.seconds << " (see --help)\n";
            return 2;
        }
    }
    return std::nullopt;
}

}  // namespace ff::app
