// The gun's per-step cost: 200 projectiles in flight from a firing line of twenty guns,
// hitting a wall of targets and returning to the pool, against the physics step that moves
// the same bodies; and what firing from the pool allocates once the pool has grown.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "addons/fxkit/ImpactEffects.h"
#include "addons/weaponkit/Projectile.h"
#include "addons/weaponkit/WeaponSystem.h"
#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/weapons/WeaponLauncher.h"

namespace ff {

// A wall block that takes hits (the receiver the projectiles' damage calls).
class WeaponBenchTarget : public Behaviour {
    FF_CLASS(WeaponBenchTarget, Behaviour)
public:
    static inline long hits = 0;
    void ApplyDamage() { ++hits; }
};
FF_REGISTER(WeaponBenchTarget) { t.FF_OP(ApplyDamage); }

// Holds the trigger: asks the launcher for a shot every frame, as the fire button does.
class WeaponBenchTrigger : public Behaviour {
    FF_CLASS(WeaponBenchTrigger, Behaviour)
public:
    game::WeaponLauncher* launcher = nullptr;
    void Update() override { launcher->Shoot(); }
};
FF_REGISTER(WeaponBenchTrigger) {}

// Sends the plain world's bodies back to the guns, twenty a step, in turn, as the firing
// line's twenty shots a step.
class WeaponBenchRecycler : public Behaviour {
    FF_CLASS(WeaponBenchRecycler, Behaviour)
public:
    std::vector<Rigidbody*> bodies;
    int next = 0;
    void FixedUpdate() override {
        for (int i = 0; i < 20; ++i) {
            Rigidbody* body = bodies[static_cast<std::size_t>(next)];
            next = (next + 1) % static_cast<int>(bodies.size());
            body->transform().SetPosition({-4.5f + static_cast<float>(i) * 0.45f, 1, 0});
            body->velocity = {0, 0, 100};
        }
    }
};
FF_REGISTER(WeaponBenchRecycler) {}

namespace {

constexpr float kStep = 0.02f;
constexpr int kGuns = 20;      // a firing line: each gun fires one projectile a step
constexpr int kInFlight = 200;  // 100 units a second, the wall 20 ahead: ten steps each

Vector3 Muzzle(int gun) { return {-4.5f + static_cast<float>(gun) * 0.45f, 1, 0}; }

void Wall(World& world) {
    // Ten wide, four high, 20 units ahead.
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 4; ++y) {
            GameObject* block = world.CreateGameObject("Block");
            block->transform().SetPosition({static_cast<float>(x - 5), static_cast<float>(y) - 0.5f, 20});
            block->AddComponent<BoxCollider>()->size = {1, 1, 1};
            block->AddComponent<WeaponBenchTarget>();
        }
    }
}

GameObject* Template(World& world, const char* name, bool projectile) {
    GameObject* go = world.CreateGameObject(name);
    if (projectile) {
        go->AddComponent<SphereCollider>()->radius = 0.05f;
        Rigidbody* body = go->AddComponent<Rigidbody>();
        body->useGravity = false;
        body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;  // fast: no tunnelling
        go->AddComponent<Projectile>()->LifeTime = 2;
    }
    go->SetActive(false);
    return go;
}

struct GameScene {
    std::unique_ptr<World> world;
    std::vector<game::WeaponLauncher*> launchers;
};

GameScene GameWorld() {
    GameScene scene{std::make_unique<World>(), {}};
    World& world = *scene.world;
    world.MakeCurrent();
    Wall(world);
    GameObject* system = world.CreateGameObject("WeaponSystem");
    system->AddComponent<WeaponSystem>();
    auto* effects = system->AddComponent<ImpactEffects>();
    effects->Dust = Template(world, "Dust", false);
    effects->LifeTime = 0.1f;
    GameObject* bullet = Template(world, "Bullet", true);
    GameObject* muzzle = Template(world, "Muzzle", false);
    for (int i = 0; i < kGuns; ++i) {
        GameObject* gun = world.CreateGameObject("Gun");
        gun->transform().SetPosition(Muzzle(i));
        auto* launcher = gun->AddComponent<game::WeaponLauncher>();
        launcher->Missile = bullet;
        launcher->Muzzle = muzzle;
        launcher->MuzzleLifeTime = 0.05f;
        launcher->FireRate = 0.004f;  // a shot every step
        launcher->ForceShoot = 5000;  // 100 units a second after one step
        launcher->InfinityAmmo = true;
        // The player's gun is the active weapon and aims each step; the rest of the line only
        // fires (as a weapon controller's Shoot does), so the aiming ray is counted once, as
        // in the game.
        launcher->OnActive = i == 0;
        gun->AddComponent<WeaponBenchTrigger>()->launcher = launcher;
        scene.launchers.push_back(launcher);
    }
    return scene;
}

// The same 200 bodies in flight without the game: a plain loop sends each one back to its
// gun in turn, twenty a step, so the physics step has the same work.
std::unique_ptr<World> PlainWorld() {
    auto world = std::make_unique<World>();
    world->MakeCurrent();
    Wall(*world);
    auto* recycler = world->CreateGameObject("Recycler")->AddComponent<WeaponBenchRecycler>();
    for (int i = 0; i < kInFlight; ++i) {
        GameObject* go = world->CreateGameObject("Body");
        go->transform().SetPosition(Muzzle(i % kGuns) + Vector3(0, 0, static_cast<float>(i / kGuns) * 2));
        go->AddComponent<SphereCollider>()->radius = 0.05f;
        Rigidbody* body = go->AddComponent<Rigidbody>();
        body->useGravity = false;
        body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
        body->velocity = {0, 0, 100};
        recycler->bodies.push_back(body);
    }
    return world;
}

struct StepTimes {
    double total = 0;    // the whole world step, microseconds
    double physics = 0;  // its physics step
};

StepTimes TimedStep(World& world) {
    world.MakeCurrent();
    const auto start = std::chrono::steady_clock::now();
    world.Step(kStep);
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::micro>(end - start).count(),
            world.GetSystem<PhysicsWorld>().lastStepStats().totalMicros};
}

// Both worlds step in turn in one loop. The game's own work is everything its world spends
// beyond the plain world's step (so what the pool's parked bodies add to the physics step
// counts as the game's); it is set against the plain world's physics step, the physics of
// 200 bodies in flight with impacts.
void BM_ProjectilesInFlight(benchmark::State& state) {
    GameScene game = GameWorld();
    std::unique_ptr<World> plain = PlainWorld();
    for (int i = 0; i < 100; ++i) {  // fill the pool and the sky
        TimedStep(*game.world);
        TimedStep(*plain);
    }
    StepTimes g, p;
    long steps = 0;
    const long hitsBefore = WeaponBenchTarget::hits;
    for (auto _ : state) {
        const StepTimes a = TimedStep(*game.world);
        const StepTimes b = TimedStep(*plain);
        g.total += a.total;
        g.physics += a.physics;
        p.total += b.total;
        p.physics += b.physics;
        ++steps;
    }
    const auto n = static_cast<double>(steps);
    const double gameWork = g.total - p.total;
    state.counters["physics_us"] = p.physics / n;
    state.counters["game_us"] = gameWork / n;
    state.counters["game_share_pct"] = p.physics > 0 ? 100.0 * gameWork / p.physics : 0.0;
    // The same share counted outside the physics steps only, each against its own world.
    state.counters["outside_physics_share_pct"] =
        g.physics > 0 ? 100.0 * ((g.total - g.physics) - (p.total - p.physics)) / g.physics : 0.0;
    game.world->MakeCurrent();
    state.counters["in_flight"] = WeaponSystem::instance->inUse();
    state.counters["hits_per_step"] = static_cast<double>(WeaponBenchTarget::hits - hitsBefore) / n;
}
BENCHMARK(BM_ProjectilesInFlight)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// Firing from a grown pool: what the firing line's steps allocate (twenty shots a step, their
// muzzle flashes, impacts, impact effects and returns) once the pool holds enough copies.
// The goal is none: a step that allocates marks the run as failed.
void BM_FirePooledAllocations(benchmark::State& state) {
    GameScene game = GameWorld();
    for (int i = 0; i < 200; ++i) game.world->Step(kStep);
    const int made = WeaponSystem::instance->created();
    const long before = bench::Allocations();
    long steps = 0;
    for (auto _ : state) {
        game.world->Step(kStep);
        ++steps;
    }
    const long fired = bench::Allocations() - before;
    game.world->MakeCurrent();
    state.counters["allocs_per_step"] = static_cast<double>(fired) / static_cast<double>(steps);
    const int grown = WeaponSystem::instance->created() - made;
    state.counters["new_copies"] = grown;
    // One pooled projectile with a body round the pool (spawn, park), and a copy without
    // physics switched on and off: what the engine itself costs a reuse.
    WeaponSystem& pool = *WeaponSystem::instance;
    const GameObject& bullet = *game.launchers[0]->Missile.get();
    const GameObject& muzzle = *game.launchers[0]->Muzzle.get();
    pool.Release(*pool.Spawn(bullet, Vector3::zero, Quaternion::identity()));
    pool.Release(*pool.Spawn(muzzle, Vector3::zero, Quaternion::identity()));
    const long reuses = bench::Allocations();
    for (int i = 0; i < 50; ++i) {
        pool.Release(*pool.Spawn(bullet, Vector3::zero, Quaternion::identity()));
        pool.Release(*pool.Spawn(muzzle, Vector3::zero, Quaternion::identity()));
    }
    state.counters["allocs_per_reuse"] = static_cast<double>(bench::Allocations() - reuses) / 100;
    // The same steps of the plain world: what the frame itself allocates without a gun.
    std::unique_ptr<World> plain = PlainWorld();
    for (int i = 0; i < 100; ++i) plain->Step(kStep);
    const long plainBefore = bench::Allocations();
    for (long i = 0; i < steps; ++i) plain->Step(kStep);
    state.counters["plain_allocs_per_step"] =
        static_cast<double>(bench::Allocations() - plainBefore) / static_cast<double>(steps);
    if (fired > 0 || grown > 0)
        state.SkipWithError("firing from the grown pool allocated");
}
BENCHMARK(BM_FirePooledAllocations)->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace
}  // namespace ff

BENCHMARK_MAIN();
