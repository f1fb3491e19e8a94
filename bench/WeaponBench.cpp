// The gun's per-step cost: 200 projectiles in flight, hitting a wall of targets and returning
// to the pool, against the physics step that moves them; and what firing from the pool
// allocates once the pool has grown.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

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
    int hits = 0;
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

// The same bodies without the game: a plain loop sends each one back once it passed the
// wall, so the physics step has the same 200 bodies in flight.
class WeaponBenchRecycler : public Behaviour {
    FF_CLASS(WeaponBenchRecycler, Behaviour)
public:
    std::vector<Rigidbody*> bodies;
    int next = 0;
    void FixedUpdate() override {
        // Twenty a step, in turn, as the launcher's twenty a shot.
        for (int i = 0; i < 20; ++i) {
            Rigidbody* body = bodies[static_cast<std::size_t>(next)];
            next = (next + 1) % static_cast<int>(bodies.size());
            body->transform().SetPosition({static_cast<float>(i % 5) * 0.1f, 1, 0});
            body->velocity = {0, 0, 100};
        }
    }
};
FF_REGISTER(WeaponBenchRecycler) {}

namespace {

constexpr float kStep = 0.02f;
constexpr int kInFlight = 200;
game::WeaponLauncher* gLauncher = nullptr;  // the game world's, for the allocation breakdown

void Wall(World& world) {
    // Ten wide, four high, 20 units ahead: a shot at 100 units a second flies ten steps.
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
        go->AddComponent<Projectile>()->LifeTime = 2;
    }
    go->SetActive(false);
    return go;
}

std::unique_ptr<World> GameWorld() {
    auto world = std::make_unique<World>();
    world->MakeCurrent();
    Wall(*world);
    GameObject* system = world->CreateGameObject("WeaponSystem");
    system->AddComponent<WeaponSystem>();
    auto* effects = system->AddComponent<ImpactEffects>();
    effects->Dust = Template(*world, "Dust", false);
    effects->LifeTime = 0.1f;
    GameObject* gun = world->CreateGameObject("Gun");
    gun->transform().SetPosition({0, 1, 0});
    auto* launcher = gun->AddComponent<game::WeaponLauncher>();
    launcher->Missile = Template(*world, "Bullet", true);
    launcher->Muzzle = Template(*world, "Muzzle", false);
    launcher->MuzzleLifeTime = 0.05f;
    launcher->NumBullet = 20;
    launcher->FireRate = 0.004f;  // a shot every step
    launcher->ForceShoot = 5000;  // 100 units a second after one step
    launcher->InfinityAmmo = true;
    launcher->OnActive = true;
    gun->AddComponent<WeaponBenchTrigger>()->launcher = launcher;
    gLauncher = launcher;
    return world;
}

std::unique_ptr<World> PlainWorld() {
    auto world = std::make_unique<World>();
    world->MakeCurrent();
    Wall(*world);
    auto* recycler = world->CreateGameObject("Recycler")->AddComponent<WeaponBenchRecycler>();
    for (int i = 0; i < kInFlight; ++i) {
        GameObject* go = world->CreateGameObject("Body");
        go->transform().SetPosition({0, 1, static_cast<float>(i % 10) * 2});
        go->AddComponent<SphereCollider>()->radius = 0.05f;
        Rigidbody* body = go->AddComponent<Rigidbody>();
        body->useGravity = false;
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

// Both worlds step in turn in one loop; the game's share is what its world spends outside the
// physics step beyond what the plain world spends there, over the game world's physics step.
void BM_ProjectilesInFlight(benchmark::State& state) {
    std::unique_ptr<World> game = GameWorld();
    std::unique_ptr<World> plain = PlainWorld();
    for (int i = 0; i < 50; ++i) {  // fill the pool and the sky
        TimedStep(*game);
        TimedStep(*plain);
    }
    StepTimes g, p;
    long steps = 0;
    for (auto _ : state) {
        const StepTimes a = TimedStep(*game);
        const StepTimes b = TimedStep(*plain);
        g.total += a.total;
        g.physics += a.physics;
        p.total += b.total;
        p.physics += b.physics;
        ++steps;
    }
    const double gameWork = (g.total - g.physics) - (p.total - p.physics);
    state.counters["physics_us"] = g.physics / static_cast<double>(steps);
    state.counters["game_us"] = gameWork / static_cast<double>(steps);
    state.counters["game_share_pct"] = g.physics > 0 ? 100.0 * gameWork / g.physics : 0.0;
    state.counters["outside_physics_pct"] = g.physics > 0 ? 100.0 * (g.total - g.physics) / g.physics : 0.0;
    game->MakeCurrent();
    state.counters["in_flight"] = WeaponSystem::instance->inUse();
}
BENCHMARK(BM_ProjectilesInFlight)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// Firing from a grown pool: allocations a shot (twenty projectiles, a muzzle flash, their
// impacts and returns) once the pool holds enough copies.
void BM_FirePooledAllocations(benchmark::State& state) {
    std::unique_ptr<World> game = GameWorld();
    for (int i = 0; i < 100; ++i) game->Step(kStep);
    const int made = WeaponSystem::instance->created();
    const long before = bench::Allocations();
    long steps = 0;
    for (auto _ : state) {
        game->Step(kStep);
        ++steps;
    }
    const long fired = bench::Allocations() - before;
    // The shot alone (twenty projectiles from the pool, the muzzle flash), its gate opened.
    game->MakeCurrent();
    long shotAllocs = 0;
    for (int i = 0; i < 50; ++i) {
        game->Step(kStep);
        gLauncher->nextFireTime = -1;
        const long at = bench::Allocations();
        gLauncher->Shoot();
        shotAllocs += bench::Allocations() - at;
    }
    state.counters["allocs_in_shoot"] = static_cast<double>(shotAllocs) / 50;
    // Of which the engine's own switching of a pooled copy on and off.
    GameObject* copy = game->Instantiate(*gLauncher->Missile.get());
    copy->SetActive(false);
    long toggles = bench::Allocations();
    for (int i = 0; i < 50; ++i) {
        copy->SetActive(true);
        copy->SetActive(false);
    }
    state.counters["allocs_per_activation"] = static_cast<double>(bench::Allocations() - toggles) / 50;
    state.counters["new_copies"] = WeaponSystem::instance->created() - made;
    // The same steps of the plain world: what the frame itself allocates without a gun.
    std::unique_ptr<World> plain = PlainWorld();
    for (int i = 0; i < 100; ++i) plain->Step(kStep);
    const long plainBefore = bench::Allocations();
    for (long i = 0; i < steps; ++i) plain->Step(kStep);
    const long frame = bench::Allocations() - plainBefore;
    state.counters["allocs_per_shot"] = static_cast<double>(fired) / static_cast<double>(steps);
    state.counters["plain_allocs_per_step"] = static_cast<double>(frame) / static_cast<double>(steps);
}
BENCHMARK(BM_FirePooledAllocations)->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace
}  // namespace ff

BENCHMARK_MAIN();
