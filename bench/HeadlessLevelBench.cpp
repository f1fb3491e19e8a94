// A busy level run headless, frame after frame at 1/60 s as the headless player runs it: 100
// navigation agents chasing a moving target, 200 rigid bodies among 100 static obstacles, and
// 500 behaviours in all. real_time_x is how many times faster than real time the frames go;
// the empty world in the same run is the loop's own floor.
//
// Two shapes of the bodies' work. In the level's own shape the props are crates that come to
// rest, and the level knocks four of them a second (shots, creatures brushing past), so some
// are always moving and the rest sleep, as they do in a played level. The stress shape throws
// every body up every 3 s, half of them balls that roll for good: no body ever sleeps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/Chasing.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshStatic.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace ff {
namespace {

constexpr double kFrame = 1.0 / 60;

using bench::Chaser;
using bench::Quarry;

// Now and then throws its body up.
class Kicker : public Behaviour {
public:
    Rigidbody* body = nullptr;
    double period = 3;
    void Start() override { InvokeRepeating(&Kicker::Kick, world().random().Range(0.0f, static_cast<float>(period)), period); }
    void Kick() {
        Random& r = world().random();
        body->AddForce({r.Range(-2.0f, 2.0f), 6, r.Range(-2.0f, 2.0f)}, ForceMode::VelocityChange);
    }
};

struct Shape {
    double kickPeriod;  // each body's, so 200 / kickPeriod are knocked a second
    bool balls;         // half of the bodies spheres, which roll on without end
};
constexpr Shape kLevelShape{50, false};
constexpr Shape kStressShape{3, true};

// A prop that turns in place every frame.
class Turner : public Behaviour {
public:
    void Update() override { transform().Rotate({0, 90 * Time::deltaTime(), 0}); }
};

void BuildLevel(World& world, const Shape& shape) {
    world.log().SetMinimumLevel(LogLevel::Error);
    Random random(3);
    GameObject* ground = world.CreateGameObject("Ground");
    ground->AddComponent<NavMeshStatic>();
    GameObject* floor = world.CreateGameObject("Floor", &ground->transform());
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {200, 1, 200};
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j) {
            GameObject* go = world.CreateGameObject("Obstacle", &ground->transform());
            const Vector3 size{random.Range(2.0f, 9.0f), random.Range(1.0f, 4.0f), random.Range(2.0f, 9.0f)};
            go->transform().SetPosition({-90 + 20.0f * static_cast<float>(i) + random.Range(-5.0f, 5.0f),
                                         size.y / 2,
                                         -90 + 20.0f * static_cast<float>(j) + random.Range(-5.0f, 5.0f)});
            go->transform().SetEulerAngles({0, random.Range(0.0f, 90.0f), 0});
            go->AddComponent<BoxCollider>()->size = size;
        }
    }
    world.GetSystem<NavMeshSystem>().Bake();
    Transform& quarry = world.CreateGameObject("Quarry")->transform();
    quarry.gameObject().AddComponent<Quarry>();
    NavMeshHit hit;
    auto& nav = world.GetSystem<NavMeshSystem>();
    for (int i = 0; i < 100; ++i) {
        GameObject* go = world.CreateGameObject("Creature");
        const Vector3 at{-60 + 12.0f * static_cast<float>(i % 10), 0, -60 + 12.0f * static_cast<float>(i / 10)};
        if (nav.SamplePosition(at, hit, 10, -1)) go->transform().SetPosition(hit.position);
        auto* chaser = go->AddComponent<Chaser>();
        chaser->quarry = &quarry;
        chaser->agent = go->AddComponent<NavMeshAgent>();
        chaser->wait = static_cast<float>(i % 12) / 60;  // spread over the frames
    }
    for (int i = 0; i < 200; ++i) {
        GameObject* go = world.CreateGameObject("Crate");
        go->transform().SetPosition({random.Range(-40.0f, 40.0f), random.Range(1.0f, 6.0f), random.Range(-40.0f, 40.0f)});
        if (i % 2 == 0 && shape.balls) {
            go->AddComponent<SphereCollider>()->radius = 0.4f;
        } else {
            const float side = i % 2 == 0 ? 1.2f : 0.8f;
            go->AddComponent<BoxCollider>()->size = {side, side, side};
        }
        auto* kicker = go->AddComponent<Kicker>();
        kicker->body = go->AddComponent<Rigidbody>();
        kicker->period = shape.kickPeriod;
    }
    for (int i = 0; i < 199; ++i)  // with the quarry, 100 chasers and 200 kickers: 500
        world.CreateGameObject("Windmill")->AddComponent<Turner>();
}

void Run(benchmark::State& state, World& world) {
    // Ten seconds in: the crates dropped at the start have landed and, but for those knocked
    // since, come to rest; the chase and the turning are under way.
    for (int i = 0; i < 600; ++i)
        world.Step(kFrame);
    // Read, not made: the empty world has no physics to step.
    const PhysicsWorld* physics = world.FindSystem<PhysicsWorld>();
    uint64_t steps = physics != nullptr ? physics->lastStepStats().steps : 0;
    double physicsMicros = 0, ownMicros = 0;
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state) {
        world.Step(kFrame);
        if (physics != nullptr && physics->lastStepStats().steps != steps) {  // at most one a frame
            steps = physics->lastStepStats().steps;
            physicsMicros += physics->lastStepStats().totalMicros;
            ownMicros += physics->lastStepStats().engineMicros;
        }
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["real_time_x"] = benchmark::Counter(kFrame * frames, benchmark::Counter::kIsRate);
    state.counters["physics_us_per_frame"] = physicsMicros / frames;
    state.counters["physics_own_us_per_frame"] = ownMicros / frames;  // the engine's, around Bullet's step
}

void BM_HeadlessEmptyWorld(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    Run(state, world);
}
BENCHMARK(BM_HeadlessEmptyWorld)->Unit(benchmark::kMicrosecond);

void BusyLevel(benchmark::State& state, const Shape& shape) {
    World world;
    world.MakeCurrent();
    BuildLevel(world, shape);
    Run(state, world);
    state.counters["path_searches"] = world.GetSystem<NavMeshSystem>().pathSearches();
    int awake = 0;
    for (const Rigidbody* body : world.FindObjectsOfType<Rigidbody>())
        awake += body->isSleeping() ? 0 : 1;
    state.counters["bodies_awake"] = awake;
}

void BM_HeadlessBusyLevel(benchmark::State& state) {
    BusyLevel(state, kLevelShape);
}
BENCHMARK(BM_HeadlessBusyLevel)->Unit(benchmark::kMicrosecond);

void BM_HeadlessBusyLevelNoBodyAtRest(benchmark::State& state) {
    BusyLevel(state, kStressShape);
}
BENCHMARK(BM_HeadlessBusyLevelNoBodyAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ff

BENCHMARK_MAIN();
