// Time to read, check and build a scene of N objects, each with a behaviour whose fields
// include numbers, a vector, a colour and a reference to another object of the scene.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/data/SceneData.h"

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

std::string MakeScene(int n) {
    std::string s = R"({"objects": [{"name": "Root", "children": [)";
    for (int i = 0; i < n; ++i) {
        if (i > 0) s += ',';
        std::string id = std::to_string(i);
        s += R"({"name": "O)" + id +
             R"(", "position": [1, 2, 3], "components": [{"type": "Loaded", "fields": {)";
        s +=
            R"("count": )" + id + R"(, "speed": 1.5, "offset": [0, 1, 0], "tint": "#FF8800", "label": "x", )";
        s += R"("next": "/Root/O)" + std::to_string((i + 1) % n) + R"("}}]})";
    }
    return s + "]}]}";
}

void BM_LoadScene(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    SceneData data = InstallSceneData(world, FF_BENCH_ASSET_DIR);
    data.source.AddSceneText("Big", MakeScene(static_cast<int>(state.range(0))));
    data.source.AddSceneText("Empty", R"({"objects": []})");
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state) {
        world.scenes().LoadScene("Big");
        world.Step(0.016);
        state.PauseTiming();
        if (world.activeScene().name() != "Big") state.SkipWithError("the scene did not load");
        world.scenes().LoadScene("Empty");
        world.Step(0.016);
        state.ResumeTiming();
    }
    state.counters["us_per_object"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LoadScene)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ff

BENCHMARK_MAIN();
