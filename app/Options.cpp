#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <ostream>

namespace ff::app {

std::optional<int> ParseOptions(int argc, const char* const* argv, Options& o, std::ostream& out,
                                std::ostream& err) {
    CLI::App cli{"Fangforge: a 3D action game. Without --headless it opens a window."};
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
    cli.add_flag("-v,--verbose", o.verbose, "Print debug lines of the log too");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "fangforge: " << e.what() << " (see --help)\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace ff::app
