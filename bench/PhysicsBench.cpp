// Cost of physics: one fixed step with 1,000 rigid bodies falling into a heap through 200
// trigger zones (microseconds per step, and the share of it spent around the solver: syncing
// poses, building shapes, sending events), and ray casts against a level of 500 colliders.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace ff {

// Counts what reaches it, so that the events have somewhere to go.
class PhysicsBenchProbe : public Behaviour {
    FF_CLASS(PhysicsBenchProbe, Behaviour)
public:
    int entered = 0;
    void OnTriggerEnter(Collider& /*other*/) override { ++entered; }
    void OnTriggerExit(Collider& /*other*/) override { --entered; }
};
FF_REGISTER(PhysicsBenchProbe) {}

namespace {

constexpr float kStep = 0.02f;
constexpr int kStepsPerScene = 150;  // three seconds: falling, piling up, settling

std::unique_ptr<World> MakeHeap(int bodies, int triggers) {
    auto world = std::make_unique<World>();
    world->MakeCurrent();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(-0.1f, 0.1f);
    GameObject* floor = world->CreateGameObject("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {60, 1, 60};
    const int side = 10;
    for (int i = 0; i < bodies; ++i) {
        GameObject* go = world->CreateGameObject("Body" + std::to_string(i));
        const float x = static_cast<float>(i % side) - side / 2.0f + jitter(rng);
        const float z = static_cast<float>((i / side) % side) - side / 2.0f + jitter(rng);
        const float y = 2.0f + static_cast<float>(i / (side * side)) * 1.2f;
        go->transform().SetPosition({x, y, z});
        if (i % 2 == 0) {
            go->AddComponent<SphereCollider>()->radius = 0.35f;
        } else {
            go->AddComponent<BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
        }
        go->AddComponent<Rigidbody>();
    }
    std::uniform_real_distribution<float> spread(-6, 6);
    std::uniform_real_distribution<float> height(0.5f, 8);
    for (int i = 0; i < triggers; ++i) {
        GameObject* go = world->CreateGameObject("Zone" + std::to_string(i));
        go->transform().SetPosition({spread(rng), height(rng), spread(rng)});
        auto* box = go->AddComponent<BoxCollider>();
        box->size = {1, 1, 1};
        box->isTrigger = true;
        go->AddComponent<PhysicsBenchProbe>();
    }
    return world;
}

void BM_FixedStep(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    const int triggers = static_cast<int>(state.range(1));
    std::unique_ptr<World> world = MakeHeap(bodies, triggers);
    PhysicsWorld* physics = &world->GetSystem<PhysicsWorld>();
    int steps = 0;
    double total = 0, engine = 0;
    for (auto _ : state) {
        if (steps == kStepsPerScene) {
            state.PauseTiming();
            world.reset();
            world = MakeHeap(bodies, triggers);
            physics = &world->GetSystem<PhysicsWorld>();
            steps = 0;
            state.ResumeTiming();
        }
        world->Step(kStep);
        ++steps;
        total += physics->lastStepStats().totalMicros;
        engine += physics->lastStepStats().engineMicros;
    }
    state.counters["us_per_step"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    state.counters["engine_share_pct"] = total > 0 ? 100.0 * engine / total : 0.0;
}
BENCHMARK(BM_FixedStep)->Args({1000, 200})->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_Raycast(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> spread(-50, 50);
    std::uniform_real_distribution<float> size(0.5f, 4);
    for (int i = 0; i < 500; ++i) {
        GameObject* go = world.CreateGameObject("Prop" + std::to_string(i));
        go->transform().SetPosition({spread(rng), size(rng), spread(rng)});
        go->transform().SetEulerAngles({0, spread(rng) * 3, 0});
        switch (i % 3) {
            case 0:
                go->AddComponent<BoxCollider>()->size = {size(rng), size(rng), size(rng)};
                break;
            case 1:
                go->AddComponent<SphereCollider>()->radius = size(rng) / 2;
                break;
            default:
                go->AddComponent<CapsuleCollider>()->height = size(rng) * 2;
                break;
        }
    }
    world.Step(kStep);  // the level takes its place in the world
    PhysicsWorld& physics = world.GetSystem<PhysicsWorld>();
    constexpr int kRays = 10000;
    std::vector<Vector3> origins, directions;
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int i = 0; i < kRays; ++i) {
        origins.push_back({spread(rng), 2, spread(rng)});
        directions.push_back(Vector3{unit(rng), unit(rng) * 0.2f, unit(rng)}.normalized());
    }
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < kRays; ++i) {
            RaycastHit hit;
            if (physics.Raycast(origins[static_cast<std::size_t>(i)], directions[static_cast<std::size_t>(i)],
                                &hit, 50, -1, QueryTriggerInteraction::Ignore))
                ++hits;
        }
    }
    benchmark::DoNotOptimize(hits);
    // Seconds per cast (printed with a unit prefix: "1.5u" is 1.5 microseconds).
    state.counters["per_cast"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRays,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hit_pct"] = 100.0 * hits / (static_cast<double>(state.iterations()) * kRays);
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ff

BENCHMARK_MAIN();
