// Cost of physics: one fixed step with 1,000 rigid bodies falling into a heap through 200
// trigger zones (microseconds per step, and the share of it spent around the solver: syncing
// poses, building shapes, sending events), a level of thousands of static props with 50
// bodies against the same scene written straight on Bullet (apart, and in turns, with the
// plain level in turns against itself as the check on pairing), and ray
// casts against a level of 500 colliders.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/Median.h"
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

// A level of `statics` props (boxes of all sizes over 200 x 200 m) on a floor, and 50 bodies
// dropped among them. Both builds below make the same objects from this list.
struct Prop {
    Vector3 position;
    Vector3 size;  // boxes; a size with x < 0 is a sphere of radius size.y
    bool body = false;
};

std::vector<Prop> PropLevel(int statics) {
    std::vector<Prop> props;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> spread(-100, 100);
    std::uniform_real_distribution<float> size(0.3f, 4);
    props.push_back({{0, -0.5f, 0}, {220, 1, 220}});
    for (int i = 0; i < statics - 1; ++i) {
        const Vector3 s{size(rng), size(rng), size(rng)};
        props.push_back({{spread(rng), s.y / 2, spread(rng)}, s});
    }
    for (int i = 0; i < 50; ++i) {
        const Vector3 p{static_cast<float>(i % 5) * 1.5f - 3, 6.0f + static_cast<float>(i / 5), 0};
        props.push_back({p, i % 2 == 0 ? Vector3{-1, 0.35f, 0} : Vector3{0.6f, 0.6f, 0.6f}, true});
    }
    return props;
}

std::unique_ptr<World> MakePropLevel(const std::vector<Prop>& props) {
    auto world = std::make_unique<World>();
    world->MakeCurrent();
    for (const Prop& p : props) {
        GameObject* go = world->CreateGameObject(p.body ? "Body" : "Prop");
        go->transform().SetPosition(p.position);
        if (p.size.x < 0) {
            go->AddComponent<SphereCollider>()->radius = p.size.y;
        } else {
            go->AddComponent<BoxCollider>()->size = p.size;
        }
        if (p.body) go->AddComponent<Rigidbody>();
    }
    return world;
}

// The same level on Bullet alone, set up as the engine sets it up (groups, sleeping, friction,
// damping).
struct PlainBullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    explicit PlainBullet(const std::vector<Prop>& props) {
        dynamics.setForceUpdateAllAabbs(false);
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        for (const Prop& p : props) {
            btCollisionShape* shape = nullptr;
            if (p.size.x < 0) {
                shape = shapes.emplace_back(std::make_unique<btSphereShape>(p.size.y)).get();
            } else {
                const Vector3 e = p.size * 0.5f;
                auto box = std::make_unique<btBoxShape>(btVector3(e.x, e.y, e.z));
                box->setMargin(std::min(0.04f, 0.1f * std::min({e.x, e.y, e.z})));
                shape = shapes.emplace_back(std::move(box)).get();
            }
            const btTransform pose(btQuaternion::getIdentity(), btVector3(p.position.x, p.position.y, p.position.z));
            if (p.body) {
                btVector3 inertia(0, 0, 0);
                shape->calculateLocalInertia(1, inertia);
                btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, inertia);
                info.m_startWorldTransform = pose;
                auto body = std::make_unique<btRigidBody>(info);
                body->setSleepingThresholds(0.1f, 0.1f);
                body->setFriction(0.6f);
                // A body's default angular drag of 0.05 as the engine hands it to Bullet for the
                // 0.02 s step, 1 - (1 + drag * dt) ^ (-1 / dt): with it the two worlds move alike
                // (the same velocities, step after step), so the same solver work is compared.
                body->setDamping(0, 1.0f - std::pow(1.0f + 0.05f * 0.02f, -1.0f / 0.02f));
                dynamics.addRigidBody(body.get(), 2, -1);
                objects.push_back(std::move(body));
            } else {
                auto object = std::make_unique<btCollisionObject>();
                object->setCollisionShape(shape);
                object->setWorldTransform(pose);
                object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                object->setActivationState(ISLAND_SLEEPING);
                dynamics.addCollisionObject(object.get(), 1, 2 | 4);
                objects.push_back(std::move(object));
            }
        }
    }
    ~PlainBullet() {
        for (auto& o : objects)
            dynamics.removeCollisionObject(o.get());
    }
    PlainBullet(const PlainBullet&) = delete;
    PlainBullet& operator=(const PlainBullet&) = delete;
};

// The floor: one step of the level on Bullet alone.
void BM_PropLevelPlainBullet(benchmark::State& state) {
    const std::vector<Prop> props = PropLevel(static_cast<int>(state.range(0)));
    // Its first step untimed, as the engine's below (where it places the level).
    auto build = [&props] {
        auto b = std::make_unique<PlainBullet>(props);
        b->dynamics.stepSimulation(kStep, 0, kStep);
        return b;
    };
    auto bullet = build();
    int steps = 1;
    for (auto _ : state) {
        if (steps == kStepsPerScene) {
            state.PauseTiming();
            bullet.reset();
            bullet = build();
            steps = 1;
            state.ResumeTiming();
        }
        bullet->dynamics.stepSimulation(kStep, 0, kStep);
        ++steps;
    }
}
BENCHMARK(BM_PropLevelPlainBullet)->ArgName("statics")->Arg(3000)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The same through the engine: a whole frame with one fixed step in it. engine_pct_of_bullet
// is the step's own work around the solver against the solver's time.
void BM_PropLevelEngine(benchmark::State& state) {
    const std::vector<Prop> props = PropLevel(static_cast<int>(state.range(0)));
    std::unique_ptr<World> world = MakePropLevel(props);
    world->Step(kStep);  // the level takes its place
    PhysicsWorld* physics = &world->GetSystem<PhysicsWorld>();
    int steps = 1;
    double total = 0, engine = 0;
    for (auto _ : state) {
        if (steps == kStepsPerScene) {
            state.PauseTiming();
            world.reset();
            world = MakePropLevel(props);
            world->Step(kStep);
            physics = &world->GetSystem<PhysicsWorld>();
            steps = 1;
            state.ResumeTiming();
        }
        world->Step(kStep);
        ++steps;
        total += physics->lastStepStats().totalMicros;
        engine += physics->lastStepStats().engineMicros;
    }
    state.counters["engine_pct_of_bullet"] = total > engine ? 100.0 * engine / (total - engine) : 0.0;
}
BENCHMARK(BM_PropLevelEngine)->ArgName("statics")->Arg(3000)->Unit(benchmark::kMicrosecond)->Iterations(600);

// One side of a paired run: a copy of the level, built afresh every kStepsPerScene steps.
struct EngineSide {
    std::unique_ptr<World> world;
    double total = 0, own = 0;
    void Build(const std::vector<Prop>& props) {
        world.reset();
        world = MakePropLevel(props);
        world->Step(kStep);  // the level takes its place
    }
    void Step() {
        world->Step(kStep);
        const PhysicsWorld::StepStats& stats = world->GetSystem<PhysicsWorld>().lastStepStats();
        total += stats.totalMicros;
        own += stats.engineMicros;
    }
};

struct PlainSide {
    std::unique_ptr<PlainBullet> bullet;
    void Build(const std::vector<Prop>& props) {
        bullet.reset();
        bullet = std::make_unique<PlainBullet>(props);
        bullet->dynamics.stepSimulation(kStep, 0, kStep);
    }
    void Step() { bullet->dynamics.stepSimulation(kStep, 0, kStep); }
};

// Two sides stepped in turns, each on its own copy of the level (which goes first alternates),
// so both meet the machine's load of the moment: on a busy machine two separate runs differ by
// more than what is measured. Counters: the median step of each, the median of the pairs'
// ratios, and the engine's own share of its step against the solver's time when side A is it.
template <class A, class B>
void PairedPropLevel(benchmark::State& state, const char* aName, const char* bName) {
    const std::vector<Prop> props = PropLevel(static_cast<int>(state.range(0)));
    A a;
    B b;
    auto build = [&] {
        a.Build(props);
        b.Build(props);
    };
    build();
    using Clock = std::chrono::steady_clock;
    std::vector<double> aUs, bUs, ratio;
    int steps = 1;
    bench::Turns turns;
    for (auto _ : state) {
        if (steps == kStepsPerScene) {
            state.PauseTiming();
            build();
            steps = 1;
            state.ResumeTiming();
        }
        double us[2] = {0, 0};
        const bool aFirst = turns.FirstGoesFirst();
        for (int i = 0; i < 2; ++i) {
            const bool aTurn = (i == 0) == aFirst;
            const auto start = Clock::now();
            if (aTurn) {
                a.Step();
            } else {
                b.Step();
            }
            us[aTurn ? 0 : 1] = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        }
        ++steps;
        aUs.push_back(us[0]);
        bUs.push_back(us[1]);
        ratio.push_back(us[0] / us[1]);
    }
    state.counters[aName] = bench::Median(aUs);
    state.counters[bName] = bench::Median(bUs);
    state.counters["ratio"] = bench::Median(ratio);
    if constexpr (std::is_same_v<A, EngineSide>)
        state.counters["engine_pct_of_bullet"] = a.total > a.own ? 100.0 * a.own / (a.total - a.own) : 0.0;
}

// The two above in turns.
void BM_PropLevelAgainstPlainBullet(benchmark::State& state) {
    PairedPropLevel<EngineSide, PlainSide>(state, "engine_us", "plain_bullet_us");
}
BENCHMARK(BM_PropLevelAgainstPlainBullet)
    ->ArgName("statics")
    ->Arg(3000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200);

// The check on the pairing: the plain level in turns against a copy of itself should come out
// alike (ratio 1). It is how the pairs' order was found never to alternate before: the side
// going first came out 13 % slower.
void BM_PlainBulletAgainstItself(benchmark::State& state) {
    PairedPropLevel<PlainSide, PlainSide>(state, "first_us", "second_us");
}
BENCHMARK(BM_PlainBulletAgainstItself)
    ->ArgName("statics")
    ->Arg(3000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1200);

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
