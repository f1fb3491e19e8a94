// Time to read, check and build a scene of N objects, each with a behaviour whose fields
// include numbers, a vector, a colour and a reference by path to another object of the scene
// (scattered, forward and back). The baseline in the same run is the same scene without the
// references: loading should grow with the object count alone, so the time per object should
// stay about the same from 1k to 100k objects. Parsing the text is measured apart on the same
// text, so the counters show what the parse costs and what the rest of loading costs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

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
    t.FF_FIELD(count)
        .FF_FIELD(speed)
        .FF_FIELD(offset)
        .FF_FIELD(tint)
        .FF_FIELD(label)
        .FF_FIELD(next);
}

std::string MakeScene(int n, bool references) {
    std::string s = R"({"objects": [{"name": "Root", "children": [)";
    for (int i = 0; i < n; ++i) {
        if (i > 0) s += ',';
        std::string id = std::to_string(i);
        s += R"({"name": "O)" + id +
             R"(", "position": [1, 2, 3], "components": [{"type": "Loaded", "fields": {)";
        s += R"("count": )" + id + R"(, "speed": 1.5, "offset": [0, 1, 0], "tint": "#FF8800", "label": "x")";
        const long target = (static_cast<long>(i) * 7919 + 1) % n;
        if (references) s += R"(, "next": "/Root/O)" + std::to_string(target) + '"';
        s += "}}]}";
    }
    return s + "]}]}";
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
BENCHMARK(BM_LoadScene)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSceneNoReferences)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ff

BENCHMARK_MAIN();
