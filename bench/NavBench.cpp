// Baking the navigation mesh of a 200 m level with 100 obstacles (afresh, the first time with
// bakes kept, and loaded again from the kept bake), and frames of 100 agents walking across it:
// roaming, chasing a point moved every frame, and chasing a walking quarry as the busy level's
// creatures do (against the same agents standing still, and one chaser, in the same run).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Chasing.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"

namespace ff {
namespace {

constexpr float kSide = 200;

// A floor with 100 obstacles on a jittered 10 x 10 grid: crates and walls of 2 to 9 m turned
// about the vertical, every fourth one a tree trunk (a capsule) or a tipped-over crate.
NavMeshGeometry Level() {
    NavMeshGeometry g;
    g.AddBox(Matrix4x4::Translate({0, -0.5f, 0}), {}, {kSide, 1, kSide}, 0);
    Random random(7);
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            const Vector3 at{-90 + 20.0f * static_cast<float>(i) + random.Range(-5.0f, 5.0f), 0,
                             -90 + 20.0f * static_cast<float>(j) + random.Range(-5.0f, 5.0f)};
            const Vector3 size{random.Range(2.0f, 9.0f), random.Range(1.0f, 4.0f), random.Range(2.0f, 9.0f)};
            const float yaw = random.Range(0.0f, 90.0f);
            if ((i + j) % 8 == 0) {
                g.AddCapsule(at + Vector3{0, 3, 0}, Vector3::up, random.Range(0.4f, 1.5f), 6, 0);
            } else if ((i + j) % 8 == 4) {
                g.AddBox(
                    Matrix4x4::TRS(at + Vector3{0, 0.5f, 0}, Quaternion::Euler(25, yaw, 10), Vector3::one),
                    {}, size, 0);
            } else {
                g.AddBox(Matrix4x4::TRS(at + Vector3{0, size.y * 0.5f, 0}, Quaternion::Euler(0, yaw, 0),
                                        Vector3::one),
                         {}, size, 0);
            }
        }
    }
    return g;
}

void BM_BakeLevel(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    world.log().SetMinimumLevel(LogLevel::Error);
    auto& nav = world.GetSystem<NavMeshSystem>();
    const NavMeshGeometry level = Level();
    for (auto _ : state) {
        nav.Bake(level);
        benchmark::DoNotOptimize(nav.polygonCount());
    }
    state.counters["polygons"] = static_cast<double>(nav.polygonCount());
    state.counters["blocks"] = static_cast<double>(level.blockCount());
    state.counters["triangles"] = static_cast<double>(level.triangleCount());
}
BENCHMARK(BM_BakeLevel)->Unit(benchmark::kMillisecond);

// The level with bakes kept in a folder of this run's own.
struct KeptBakes {
    World world;
    NavMeshSystem& nav = world.GetSystem<NavMeshSystem>();
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ff-navbench-" + std::to_string(::getpid()));
    NavMeshGeometry level = Level();
    KeptBakes() {
        world.MakeCurrent();
        world.log().SetMinimumLevel(LogLevel::Error);
        std::filesystem::remove_all(folder);
        nav.SetCacheFolder(folder);
    }
    ~KeptBakes() { std::filesystem::remove_all(folder); }
    KeptBakes(const KeptBakes&) = delete;
    KeptBakes& operator=(const KeptBakes&) = delete;
};

// The same level with bakes kept: the first load of a level (nothing kept yet: it bakes,
// hashes its input and writes the file) against BM_BakeLevel above, and a level loaded again
// (reads the file back).
void BM_BakeLevelFirstLoad(benchmark::State& state) {
    KeptBakes k;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(k.folder);
        state.ResumeTiming();
        k.nav.Bake(k.level);
        benchmark::DoNotOptimize(k.nav.polygonCount());
    }
    if (k.nav.cachedBakes() != 0) state.SkipWithError("a first load found a kept bake");
    state.counters["polygons"] = static_cast<double>(k.nav.polygonCount());
}
BENCHMARK(BM_BakeLevelFirstLoad)->Unit(benchmark::kMillisecond);

void BM_BakeLevelLoadedAgain(benchmark::State& state) {
    KeptBakes k;
    k.nav.Bake(k.level);  // the first load
    for (auto _ : state) {
        k.nav.Bake(k.level);
        benchmark::DoNotOptimize(k.nav.polygonCount());
    }
    if (k.nav.cachedBakes() != static_cast<int>(state.iterations())) state.SkipWithError("a load baked afresh");
    state.counters["polygons"] = static_cast<double>(k.nav.polygonCount());
}
BENCHMARK(BM_BakeLevelLoadedAgain)->Unit(benchmark::kMillisecond);

// Each agent walks to a random point and gets a new one on arrival, as roaming creatures do.
void BM_AgentsFrame(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    world.log().SetMinimumLevel(LogLevel::Error);
    auto& nav = world.GetSystem<NavMeshSystem>();
    nav.Bake(Level());
    Random random(11);
    auto somewhere = [&] {
        NavMeshHit hit;
        for (;;) {
            const Vector3 p{random.Range(-95.0f, 95.0f), 0, random.Range(-95.0f, 95.0f)};
            if (nav.SamplePosition(p, hit, 2, -1)) return hit.position;
        }
    };
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = world.CreateGameObject("Agent");
        go->transform().SetPosition(somewhere());
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->speed = 6;
        agent->SetDestination(somewhere());
        agents.push_back(agent);
    }
    world.Step(1.0 / 60);
    const int before = nav.pathSearches();
    for (auto _ : state) {
        for (NavMeshAgent* a : agents)
            if (a->remainingDistance() < 0.5f) a->SetDestination(somewhere());
        world.Step(1.0 / 60);
    }
    state.counters["searches/frame"] = benchmark::Counter(static_cast<double>(nav.pathSearches() - before) /
                                                          static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AgentsFrame)->Arg(100)->Unit(benchmark::kMicrosecond);

// A chaser's frame: every agent re-aims at a target that moves a little each frame.
void BM_ChasersFrame(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    world.log().SetMinimumLevel(LogLevel::Error);
    auto& nav = world.GetSystem<NavMeshSystem>();
    nav.Bake(Level());
    std::vector<NavMeshAgent*> agents;
    NavMeshHit hit;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = world.CreateGameObject("Chaser");
        const float x = -60 + 12.0f * static_cast<float>(i % 10),
                    z = -60 + 12.0f * static_cast<float>(i / 10);
        if (nav.SamplePosition({x, 0, z}, hit, 10, -1)) go->transform().SetPosition(hit.position);
        agents.push_back(go->AddComponent<NavMeshAgent>());
    }
    world.Step(1.0 / 60);
    Vector3 player{0, 0, 0};
    float angle = 0;
    const int before = nav.pathSearches();
    for (auto _ : state) {
        angle += 0.002f;
        player = Vector3{std::cos(angle) * 30, 0, std::sin(angle) * 30};  // 3.6 m/s at 60 frames a second
        for (NavMeshAgent* a : agents)
            a->SetDestination(player);
        world.Step(1.0 / 60);
    }
    state.counters["searches/frame"] = benchmark::Counter(static_cast<double>(nav.pathSearches() - before) /
                                                          static_cast<double>(state.iterations()));
    int partial = 0;
    for (NavMeshAgent* a : agents)
        partial += a->pathStatus() == NavMeshPathStatus::PathPartial ? 1 : 0;
    state.counters["partial paths"] = partial;
}
BENCHMARK(BM_ChasersFrame)->Arg(100)->Unit(benchmark::kMicrosecond);

// Frames of the busy level's chase on this level: `agents` chasers re-aim at a quarry walking a
// 30 m circle five times a second (spread over the frames), 20 s of it after two seconds in.
// With `chasing` 0 the same agents stand without a path: the floor the chase is measured
// from. per_agent is the frame's time (in seconds) shared over its agents.
void BM_ChasingAgents(benchmark::State& state) {
    const auto agents = static_cast<int>(state.range(0));
    const bool chasing = state.range(1) != 0;
    World world;
    world.MakeCurrent();
    world.log().SetMinimumLevel(LogLevel::Error);
    auto& nav = world.GetSystem<NavMeshSystem>();
    nav.Bake(Level());
    Transform& quarry = world.CreateGameObject("Quarry")->transform();
    quarry.gameObject().AddComponent<bench::Quarry>();
    NavMeshHit hit;
    for (int i = 0; i < agents; ++i) {
        GameObject* go = world.CreateGameObject("Creature");
        const Vector3 at{-60 + 12.0f * static_cast<float>(i % 10), 0,
                         -60 + 12.0f * static_cast<float>(i / 10)};
        if (nav.SamplePosition(at, hit, 10, -1)) go->transform().SetPosition(hit.position);
        auto* agent = go->AddComponent<NavMeshAgent>();
        if (!chasing) continue;
        auto* chaser = go->AddComponent<bench::Chaser>();
        chaser->quarry = &quarry;
        chaser->agent = agent;
        chaser->wait = static_cast<float>(i % 12) / 60;
    }
    constexpr double kFrame = 1.0 / 60;
    for (int i = 0; i < 120; ++i)
        world.Step(kFrame);
    const int before = nav.pathSearches();
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state)
        world.Step(kFrame);
    state.counters["searches/frame"] = benchmark::Counter(static_cast<double>(nav.pathSearches() - before) /
                                                          static_cast<double>(state.iterations()));
    state.counters["per_agent"] = benchmark::Counter(
        agents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// A fixed number of frames: the chase goes the same way in every run, however fast it is.
BENCHMARK(BM_ChasingAgents)
    ->ArgNames({"agents", "chasing"})
    ->Args({100, 0})
    ->Args({1, 1})
    ->Args({100, 1})
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ff

BENCHMARK_MAIN();
