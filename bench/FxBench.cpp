// What 1,000 presentation behaviours cost the game's frame: the gun level as it ships, with
// 1,000 extra props on its ground, once with the behaviours on them and once without (the same
// objects, meshes and materials), stepped in turns in one run so that both meet the same load
// on the machine. The mix is what levels use: bobbing and spinning pickups, blinking and
// flashing hazards, fades, scrolling textures, punching tweens, emission pulses and activators
// waiting out their delays. Game-side work only: nothing is drawn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "bench/Median.h"
#include "engine/core/Engine.h"
#include "engine/data/SceneData.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "game/fx/AnimationScript.h"
#include "game/fx/AutoActive.h"
#include "game/fx/ColorBlinker.h"
#include "game/fx/Emission.h"
#include "game/fx/Kinetro_M.h"
#include "game/fx/OffsetMaterial.h"
#include "game/fx/SetAlpha.h"
#include "game/fx/csRotate.h"
#include "game/fx/flasher.h"

namespace ff::game {
namespace {

constexpr int kBehaviours = 1000;
constexpr double kFrame = 1.0 / 60;

// How many of each kind, in all 1,000.
struct Share {
    int count;
    std::function<void(GameObject&)> add;
    bool ownMesh = true;  // SetAlpha fades its children's meshes and takes none of its own
};

std::vector<Share> Mix() {
    return {
        {200,
         [](GameObject& o) {
             auto* a = o.AddComponent<AnimationScript>();
             a->isAnimated = a->isRotating = a->isFloating = a->isScaling = true;
             a->rotationAngle = {0, 1, 0};
             a->rotationSpeed = 90;
             a->floatSpeed = 0.01f;
             a->floatRate = 1;
             a->startScale = Vector3::one;
             a->endScale = Vector3::one * 1.2f;
             a->scaleSpeed = 4;
             a->scaleRate = 0.5f;
         }},
        {150, [](GameObject& o) { o.AddComponent<csRotate>()->YRotateSpeed = 2; }},
        {150, [](GameObject& o) { o.AddComponent<ColorBlinker>()->FadeDuration = 0.7f; }},
        {100,
         [](GameObject& o) {
             auto* f = o.AddComponent<flasher>();
             f->speed = 2;
         }},
        {100, [](GameObject& o) { o.AddComponent<Kinetro_M>(); }},
        {100, [](GameObject& o) { o.AddComponent<OffsetMaterial>(); }},
        {100,
         [](GameObject& o) {
             auto* a = o.AddComponent<SetAlpha>();
             a->fadeType = FadeType::FadeOut;
             a->Offset = 1;
             a->Color_RunTime = Color::white;
         },
         false},
        {50,
         [](GameObject& o) {
             auto* e = o.AddComponent<Emission>();
             e->meshType = MeshType::Mesh;
             e->color2 = Color::yellow;
         }},
        {50,
         [](GameObject& o) {
             auto* a = o.AddComponent<AutoActive>();
             a->Delay = 3600;  // waiting all the while, as notices do before they go
         }},
    };
}

// The level with 1,000 props: a mesh each, and a child mesh (what SetAlpha fades).
struct Level {
    World world;
    std::unique_ptr<Material> material = std::make_unique<Material>();

    bool Open(bool withBehaviours, std::string& error) {
        const std::filesystem::path assets = FF_BENCH_ASSET_DIR;
        if (!std::filesystem::exists(assets / "scenes" / "06_GunPlay.json")) {
            error = "assets/scenes/06_GunPlay.json is not there";
            return false;
        }
        world.MakeCurrent();
        InstallSceneData(world, assets);
        world.scenes().LoadScene("06_GunPlay");
        world.Step(kFrame);
        if (world.scenes().activeScene().name() != "06_GunPlay") {
            error = "06_GunPlay did not load";
            return false;
        }
        GameObject* crowd = world.CreateGameObject("Crowd");
        int made = 0;
        for (const Share& share : Mix()) {
            for (int i = 0; i < share.count; ++i, ++made) {
                GameObject* prop = world.CreateGameObject("Prop", &crowd->transform());
                prop->transform().SetPosition(
                    {static_cast<float>(made % 40) - 20, 0.5f, static_cast<float>(made / 40) + 5});
                if (share.ownMesh) Dress(*prop);
                GameObject* part = world.CreateGameObject("Part", &prop->transform());
                Dress(*part);
                if (withBehaviours) share.add(*prop);
            }
        }
        for (int i = 0; i < 120; ++i)  // two seconds: starts, first timed calls, tweens under way
            world.Step(kFrame);
        if (world.time().timeScale() != 1) {
            error = "the level is paused: the physics steps would not run";
            return false;
        }
        return made == kBehaviours;
    }

    void Dress(GameObject& o) {
        o.AddComponent<MeshFilter>()->mesh = Mesh::Primitive(PrimitiveType::Cube);
        o.AddComponent<MeshRenderer>()->SetSharedMaterial(material.get());
    }
};

void BM_ThousandFxBehaviours(benchmark::State& state) {
    Level with;
    Level without;
    std::string error;
    if (!with.Open(true, error) || !without.Open(false, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> withMs, withoutMs, differenceMs;
    for (auto _ : state) {
        double ms[2];
        Level* levels[2] = {&with, &without};
        for (int i = 0; i < 2; ++i) {
            const auto start = Clock::now();
            levels[i]->world.Step(kFrame);
            ms[i] = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        withMs.push_back(ms[0]);
        withoutMs.push_back(ms[1]);
        differenceMs.push_back(ms[0] - ms[1]);
    }
    const double fx = bench::Median(differenceMs);
    state.counters["ms_with_fx"] = bench::Median(withMs);
    state.counters["ms_without"] = bench::Median(withoutMs);
    state.counters["fx_ms"] = fx;
    state.counters["ns_per_behaviour"] = fx * 1e6 / kBehaviours;
}
BENCHMARK(BM_ThousandFxBehaviours)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace
}  // namespace ff::game

BENCHMARK_MAIN();
