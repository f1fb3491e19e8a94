// Cost of saving one preference change: SetInt followed by the end-of-frame Commit, against a
// real file. Reports the median and 99th percentile of single commits as counters.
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
    state.counters["max_us"] = micros.back();
}

void CommitWrites(benchmark::State& state) {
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
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        ++value;
    }
    if (errors.Count(ff::LogLevel::Error) > 0) state.SkipWithError("a commit failed");
    ReportPercentiles(state, micros);
}

}  // namespace

BENCHMARK(CommitWrites)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

BENCHMARK_MAIN();
