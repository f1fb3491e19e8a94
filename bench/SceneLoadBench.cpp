// Time to read, check and build a scene of N objects, each with a behaviour whose fields
// include numbers, a vector, a colour and a reference by path to another object of the scene
// (scattered, forward and back). The baseline in the same run is the same scene without the
// references: loading should grow with the object count alone, so the time per object should
// stay about the same from 1k to 200k objects. Parsing the text is measured apart on the same
// text, so the counters show what the parse costs and what the rest of loading costs.
//
// BM_PerObjectGrowth loads 1k and 100k objects in each iteration, in turns (which goes first
// alternates), as children of one root and as siblings at the top of the file, and reports how
// much more an object costs in the large scene than in the small one (1 is flat): the medians
// of each and of the pairs' ratios. BM_ParseChecked sets the loader's
// parse, which checks keys and nesting, against a general JSON library's bare parse of the same text.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <vector>

#include "bench/Median.h"
#include "engine/core/Engine.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/data/LoadErrors.h"
#include "engine/data/SceneData.h"
#include "engine/data/detail/FieldReader.h"

namespace ff {
namespace {

class Loaded : public Behaviour {
    FF_CLASS(Loaded, Behaviour)
public:
    int count = 0;
    float speed = 0;
    Vector3 offset;
    Color tint;
    std::string label;
    Ref<GameObject> next;
};
FF_REGISTER(Loaded) {
    t.FF_FIELD(count).FF_FIELD(speed).FF_FIELD(offset).FF_FIELD(tint).FF_FIELD(label).FF_FIELD(next);
}

// Under one root ("/Root/O12"), or at the top of the file ("/O12").
std::string MakeScene(int n, bool references, bool top = false) {
    std::string s = top ? R"({"objects": [)" : R"({"objects": [{"name": "Root", "children": [)";
    const std::string under = top ? "/O" : "/Root/O";
    for (int i = 0; i < n; ++i) {
        if (i > 0) s += ',';
        std::string id = std::to_string(i);
        s += R"({"name": "O)" + id +
             R"(", "position": [1, 2, 3], "components": [{"type": "Loaded", "fields": {)";
        s += R"("count": )" + id + R"(, "speed": 1.5, "offset": [0, 1, 0], "tint": "#FF8800", "label": "x")";
        const long target = (static_cast<long>(i) * 7919 + 1) % n;
        if (references) s += R"(, "next": ")" + under + std::to_string(target) + '"';
        s += "}}]}";
    }
    return s + (top ? "]}" : "]}]}");
}

void LoadScene(benchmark::State& state, bool references) {
    World world;
    world.MakeCurrent();
    SceneData data = InstallSceneData(world, FF_BENCH_ASSET_DIR);
    const std::string text = MakeScene(static_cast<int>(state.range(0)), references);
    data.source.AddSceneText("Big", text);
    data.source.AddSceneText("Empty", R"({"objects": []})");
    double parseSeconds = 0;
    double loadSeconds = 0;
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        world.scenes().LoadScene("Big");
        world.Step(0.016);
        loadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        state.PauseTiming();
        if (world.activeScene().name() != "Big") state.SkipWithError("the scene did not load");
        world.scenes().LoadScene("Empty");
        world.Step(0.016);
        LoadErrors errors;
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(detail::ParseJson(text, "Big", errors));
        parseSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    const double objects = static_cast<double>(state.range(0)) * static_cast<double>(state.iterations());
    state.counters["us_per_object"] =
        benchmark::Counter(objects, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["parse_us_per_object"] = benchmark::Counter(parseSeconds * 1e6 / objects);
    state.counters["rest_us_per_object"] = benchmark::Counter((loadSeconds - parseSeconds) * 1e6 / objects);
}

void BM_LoadScene(benchmark::State& state) {
    LoadScene(state, true);
}
void BM_LoadSceneNoReferences(benchmark::State& state) {
    LoadScene(state, false);
}
BENCHMARK(BM_LoadScene)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSceneNoReferences)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

// Seconds to load the scene and build it in one frame, then to unload it again (not counted).
double TimeLoad(World& world, const char* name) {
    const auto began = std::chrono::steady_clock::now();
    world.scenes().LoadScene(name);
    world.Step(0.016);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    world.scenes().LoadScene("Empty");
    world.Step(0.016);
    return seconds;
}

void BM_PerObjectGrowth(benchmark::State& state) {
    const bool top = state.range(0) != 0;
    constexpr int kSmall = 1000;
    constexpr int kLarge = 100000;
    World world;
    world.MakeCurrent();
    SceneData data = InstallSceneData(world, FF_BENCH_ASSET_DIR);
    data.source.AddSceneText("Small", MakeScene(kSmall, true, top));
    data.source.AddSceneText("Large", MakeScene(kLarge, true, top));
    data.source.AddSceneText("Empty", R"({"objects": []})");
    std::vector<double> small, large, growth;
    bench::Turns turns;
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state) {
        double seconds[2] = {0, 0};  // small, large
        const bool smallFirst = turns.FirstGoesFirst();
        for (int i = 0; i < 2; ++i) {
            const bool smallTurn = (i == 0) == smallFirst;
            seconds[smallTurn ? 0 : 1] = TimeLoad(world, smallTurn ? "Small" : "Large");
        }
        small.push_back(seconds[0] * 1e6 / kSmall);
        large.push_back(seconds[1] * 1e6 / kLarge);
        growth.push_back(large.back() / small.back());
    }
    state.counters["small_us_per_object"] = bench::Median(small);
    state.counters["large_us_per_object"] = bench::Median(large);
    state.counters["growth"] = bench::Median(growth);
}
BENCHMARK(BM_PerObjectGrowth)->ArgName("top")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The loader's parse (keys written twice, nesting) against the library's bare parse.
void BM_ParseChecked(benchmark::State& state) {
    const bool checked = state.range(1) != 0;
    const std::string text = MakeScene(static_cast<int>(state.range(0)), true);
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state) {
        if (checked) {
            LoadErrors errors;
            benchmark::DoNotOptimize(detail::ParseJson(text, "Big", errors));
        } else {
            benchmark::DoNotOptimize(nlohmann::json::parse(text));
        }
    }
    state.counters["us_per_object"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParseChecked)
    ->ArgNames({"objects", "checked"})
    ->ArgsProduct({{10000, 200000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ff

BENCHMARK_MAIN();
