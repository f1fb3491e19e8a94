// Costs the player and game code meet each frame: advancing particle systems, projecting
// points through the main camera, finding the main camera among many, and the one-off work of
// building primitive meshes and drawing textures when the library is read.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSimulator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"

namespace ff {
namespace {

// Systems that each hold about `particles` live particles, with force and noise on.
void BM_ParticleStep(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    const int systems = static_cast<int>(state.range(0));
    const int particles = static_cast<int>(state.range(1));
    for (int i = 0; i < systems; ++i) {
        auto* ps = world.CreateGameObject("fx")->AddComponent<ParticleSystem>();
        ps->main.startLifetime = 1;
        ps->main.startSpeed = MinMaxCurve(1, 5);
        ps->main.maxParticles = particles;
        ps->emission.rateOverTime = static_cast<float>(particles);
        ps->forceOverLifetime.enabled = true;
        ps->forceOverLifetime.zMultiplier = -3;
        ps->noise.enabled = true;
    }
    for (int i = 0; i < 60; ++i)
        world.Step(1.0 / 60);  // fill up to the steady count
    auto& sim = world.GetSystem<ParticleSimulator>();
    for (auto _ : state)
        sim.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * systems * particles);
}
BENCHMARK(BM_ParticleStep)->Args({1, 1000})->Args({20, 200})->Args({100, 50});

void BM_WorldToScreenPoint(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    GameObject* go = world.CreateGameObject("cam");
    go->SetTag("MainCamera");
    go->transform().SetPosition({0, 5, -10});
    go->transform().SetEulerAngles({20, 10, 0});
    auto* cam = go->AddComponent<Camera>();
    Vector3 p{1, 2, 3};
    for (auto _ : state) {
        Vector3 s = cam->WorldToScreenPoint(p);
        benchmark::DoNotOptimize(s);
        p.x += 1e-3f;
    }
}
BENCHMARK(BM_WorldToScreenPoint);

// The main camera is asked for every frame by game code; the tagged one comes on last.
void BM_MainCamera(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    for (int i = 0; i < state.range(0); ++i)
        world.CreateGameObject("cam")->AddComponent<Camera>();
    GameObject* main = world.CreateGameObject("main");
    main->SetTag("MainCamera");
    main->AddComponent<Camera>();
    for (auto _ : state)
        benchmark::DoNotOptimize(Camera::main());
}
BENCHMARK(BM_MainCamera)->Arg(1)->Arg(8);

void BM_BuildPrimitive(benchmark::State& state) {
    const auto type = static_cast<PrimitiveType>(state.range(0));
    for (auto _ : state) {
        Mesh mesh;
        mesh.primitive = type;
        benchmark::DoNotOptimize(mesh.Prepare());
        benchmark::DoNotOptimize(mesh.triangles().data());
    }
}
BENCHMARK(BM_BuildPrimitive)
    ->Arg(static_cast<int>(PrimitiveType::Cube))
    ->Arg(static_cast<int>(PrimitiveType::Sphere))
    ->Arg(static_cast<int>(PrimitiveType::Capsule))
    ->Arg(static_cast<int>(PrimitiveType::Plane));

void BM_DrawTexture(benchmark::State& state) {
    for (auto _ : state) {
        Texture t;
        t.width = t.height = static_cast<int>(state.range(0));
        t.pattern = TexturePattern::RoundedBox;
        t.radius = 16;
        benchmark::DoNotOptimize(t.Prepare());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}
BENCHMARK(BM_DrawTexture)->Arg(64)->Arg(512);

}  // namespace
}  // namespace ff

BENCHMARK_MAIN();
