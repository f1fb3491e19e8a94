// How much faster than real time the headless player plays the golden runs: the fresh-save
// run (the demo, then all ten levels through Next), exactly as GoldenRun.AllLevels feeds it,
// stepped in this process at the player's default 1/60 s. The baseline is the run's own game
// time, which a player would sit through: "speedup" = game seconds / wall seconds. The goal
// is at least 100 (the run in under 1 % of its game time) in the release build; on the
// 15-core development machine it played 210.9 s of game in 0.16 s, about 1,300 times real time.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "app/GameSession.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "game/core/PrefKeys.h"
#include "tests/golden/GoldenChain.h"

namespace ff {
namespace {

namespace fs = std::filesystem;

struct Scratch {
    fs::path path = fs::temp_directory_path() / ("ff-goldenbench-" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(path); }
    ~Scratch() { fs::remove_all(path); }
};

std::ostream& Quiet() {
    static std::ostream sink(nullptr);
    return sink;
}

void BM_FreshSaveGoldenRun(benchmark::State& state) {
    Scratch scratch;
    golden::Chain chain;
    bool first = true;
    for (const std::string& file : golden::FreshSaveScripts(FF_GOLDEN_DIR)) {
        if (!(first ? golden::Append(chain, file, golden::kDemoReloadSeconds) : golden::AppendLevel(chain, file))) {
            state.SkipWithError(("cannot read " + file).c_str());
            return;
        }
        first = false;
    }
    const fs::path input = scratch.path / "run.input";
    std::ofstream(input) << chain.text;

    app::Options o;
    o.headless = true;
    o.assetDir = FF_BENCH_ASSET_DIR;
    o.scene = "06_GunPlay";
    o.inputScript = input.string();
    o.ads = golden::kAdsProfile;
    const double step = o.step;
    const long frames = std::lround((chain.end + 1) / step);
    double wall = 0;
    int finished = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path data = scratch.path / ("data" + std::to_string(finished));
        o.dataDir = data.string();
        state.ResumeTiming();
        const auto began = std::chrono::steady_clock::now();
        app::GameSession session(o, Quiet());
        if (session.Open(step)) {
            state.SkipWithError("the gun level did not load");
            return;
        }
        while (session.frames() < frames)
            session.Step(step);
        const int level = session.world().prefs().GetInt(game::keys::Level_Number);
        session.Finish();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        // A run that did not reach the last level played less than the golden run does.
        if (level != 10) {
            state.SkipWithError(("the run ended at level " + std::to_string(level) + ", not 10").c_str());
            return;
        }
        ++finished;
    }
    const double game = static_cast<double>(frames) * step;
    state.counters["game_s"] = game;
    state.counters["wall_s"] = wall / finished;
    state.counters["speedup"] = game * finished / wall;
}

BENCHMARK(BM_FreshSaveGoldenRun)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace ff

BENCHMARK_MAIN();
