// A wood of the size of a story level, with 100 wolves of the shared prefab patrolling it and
// chasing the player as it circles among them (their patrols, chases, agents, path queries,
// controllers and clips), against the same wood without them, frame by frame in one run:
// each iteration steps both worlds one 1/60 s frame. creatures_ms is what the wolves add to
// a frame; most_paths the most path searches one frame made, most_chaser_paths the most of
// them the chasers asked for (the budget's limit), the rest being the agents' own re-seats.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/JsonSceneSource.h"
#include "engine/data/SceneData.h"
#include "engine/nav/NavMeshSystem.h"
#include "game/creatures/PathBudget.h"

namespace ff {

// Runs a loop of 18 m round the middle of the wood, through the pack.
class Circler : public Behaviour {
    FF_CLASS(Circler, Behaviour)
public:
    float angle = 0;
    void Update() override {
        angle += 0.35f * Time::deltaTime();
        transform().SetPosition({std::cos(angle) * 18, 0, 10 + std::sin(angle) * 18});
    }
};
FF_REGISTER(Circler) {}

namespace {

constexpr double kFrame = 1.0 / 60;

std::string Wood(int wolves) {
    std::string objects = R"(
      {"name": "Ground", "position": [0, 0, 10], "components": [{"type": "NavMeshStatic"},
         {"type": "BoxCollider", "fields": {"size": [60, 0.2, 60], "center": [0, -0.1, 0]}}],
       "children": [)";
    for (int i = 0; i < 16; ++i) {  // birches among the pack
        const float x = -24 + 16.0f * static_cast<float>(i % 4), z = -24 + 16.0f * static_cast<float>(i / 4);
        objects += std::string(i ? "," : "") + R"({"name": "Birch", "position": [)" + std::to_string(x + 5) + ", 2.5, " +
                   std::to_string(z + 3) +
                   R"(], "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.25, "height": 5}}]})";
    }
    objects += R"(]},
      {"name": "Player", "tag": "Player", "components": [{"type": "Circler"},
         {"type": "CharacterController", "fields": {"radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]}}]},
      {"name": "Pack", "components": [{"type": "MultipleKill"}], "children": [)";
    for (int i = 0; i < wolves; ++i) {
        const float x = -25 + 5.5f * static_cast<float>(i % 10), z = -15 + 5.5f * static_cast<float>(i / 10);
        objects += std::string(i ? "," : "") + R"({"prefab": "prefabs/creatures/Wolf", "name": "Wolf)" +
                   std::to_string(i) + R"(", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) +
                   R"(], "overrides": [{"component": "FollowPlayer", "fields": {"minDistance": 12}}]})";
    }
    return R"({"objects": [)" + objects + "]}]}";
}

struct Wood100 {
    explicit Wood100(int wolves) {
        world.log().SetMinimumLevel(LogLevel::Error);
        world.MakeCurrent();
        SceneData data = InstallSceneData(world, FF_BENCH_ASSET_DIR);
        data.source.AddSceneText("Wood", Wood(wolves));
        world.scenes().LoadScene("Wood");
        for (int i = 0; i < 120; ++i) world.Step(kFrame);  // two seconds in: patrolling, chasing
    }
    // One frame; its length in seconds.
    double Frame() {
        world.MakeCurrent();
        const auto start = std::chrono::steady_clock::now();
        world.Step(kFrame);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    World world;
};

void BM_WoodWithAndWithout100Wolves(benchmark::State& state) {
    Wood100 bare(0);
    Wood100 pack(100);
    NavMeshSystem& nav = pack.world.GetSystem<NavMeshSystem>();
    double withoutSum = 0, withSum = 0;
    int most = 0, mostAsked = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        withoutSum += bare.Frame();
        const int before = nav.pathSearches();
        withSum += pack.Frame();
        most = std::max(most, nav.pathSearches() - before);
        pack.world.MakeCurrent();
        mostAsked = std::max(mostAsked, game::PathBudget::searchesThisFrame());
        ++frames;
    }
    const double n = static_cast<double>(frames);
    state.counters["bare_ms"] = 1000 * withoutSum / n;
    state.counters["pack_ms"] = 1000 * withSum / n;
    state.counters["creatures_ms"] = 1000 * (withSum - withoutSum) / n;
    state.counters["most_paths"] = most;             // every search of a frame
    state.counters["most_chaser_paths"] = mostAsked;  // those the chasers asked for
    state.counters["path_limit"] = game::PathBudget::kPathsPerFrame;
    state.counters["agents"] = nav.agentCount();
}
BENCHMARK(BM_WoodWithAndWithout100Wolves)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace ff

BENCHMARK_MAIN();
