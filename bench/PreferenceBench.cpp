// Cost of saving one preference change: SetInt followed by the end-of-frame Commit, against a
// real file. Reports the median, 99th and 99.9th percentiles of single commits as counters.
// The long run makes 100,000 frame commits in a row, as a level that saves every frame would;
// its baseline in the same run folds the store's log back into the database inside the frame
// every 1,000 commits, as an automatic fold does.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"

namespace {

namespace fs = std::filesystem;

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "ff-prefbench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    fs::path path;
};

void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) {
        return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["p99.9_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
    state.counters["over_1ms"] = static_cast<double>(
        micros.end() - std::upper_bound(micros.begin(), micros.end(), 1000.0));
}

// `foldEvery` > 0 folds the log inside the commit's frame after that many commits.
void Commits(benchmark::State& state, int foldEvery) {
    const int keysPerFrame = static_cast<int>(state.range(0));
    ScratchFolder folder;
    ff::Log log;
    ff::LogCapture errors(log);
    auto prefs = ff::Preferences::OpenFile(folder.path / ff::Preferences::kFileName, log);
    if (!prefs->persistent()) {
        state.SkipWithError("could not open a preferences file");
        return;
    }
    std::vector<std::string> keys;
    keys.reserve(50);
    for (int i = 0; i < 50; ++i)
        keys.push_back("Setting" + std::to_string(i));

    std::vector<double> micros;
    micros.reserve(1 << 16);
    int value = 0;
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < keysPerFrame; ++k)
            prefs->SetInt(keys[static_cast<std::size_t>((value + k) % 50)], value);
        prefs->Commit();
        if (foldEvery > 0 && (value + 1) % foldEvery == 0) prefs->FoldLog();
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        ++value;
    }
    if (errors.Count(ff::LogLevel::Error) > 0) state.SkipWithError("a commit failed");
    ReportPercentiles(state, micros);
}

void CommitWrites(benchmark::State& state) {
    Commits(state, 0);
}
void FoldingInFrame(benchmark::State& state) {
    Commits(state, 1000);
}

// The fold itself, as a scene load or a pause pays it, after `range(0)` one-key commits.
void FoldAfterCommits(benchmark::State& state) {
    ScratchFolder folder;
    ff::Log log;
    ff::LogCapture errors(log);
    auto prefs = ff::Preferences::OpenFile(folder.path / ff::Preferences::kFileName, log);
    int value = 0;
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < state.range(0); ++i) {
            prefs->SetInt("Setting" + std::to_string(i % 50), ++value);
            prefs->Commit();
        }
        state.ResumeTiming();
        prefs->FoldLog();
    }
    if (errors.Count(ff::LogLevel::Error) > 0) state.SkipWithError("a commit failed");
}

}  // namespace

BENCHMARK(CommitWrites)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(CommitWrites)->Name("FrameCommits100k")->Arg(1)->Iterations(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FoldingInFrame)->Name("FrameCommits100kFoldingInFrame")->Arg(1)->Iterations(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FoldAfterCommits)->Arg(1000)->Arg(10000)->Iterations(10)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
