// Frames per second of the desktop player's renderer drawing a phone-sized view (540 x 960)
// off screen on whatever GL the machine has (a software driver here and on CI): the gun
// level when the asset folder has it, and a stand-in scene of ~50 meshes with an interface.
// Each iteration is one frame drawn and finished (glFinish), so the rate is what a player
// would see with the game's own update left out. The context names the CPU and the threads
// the software driver may use (LP_NUM_THREADS). With FF_BENCH_PNG_DIR set, the first frame of
// each scene is written there as a PNG, to see what was measured.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/gl/GlRenderer.h"
#include "app/gl/OffscreenContext.h"
#include "app/gl/Png.h"
#include "bench/AllocationCounter.h"
#include "bench/Median.h"
#include "engine/core/Engine.h"
#include "engine/data/SceneData.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/weapons/SaberLightController.h"

namespace ff::app {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

std::string CpuModel() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            if (colon != std::string::npos) return line.substr(colon + 2);
        }
    return "unknown";
}

// A context, a renderer and the frame loop shared by both scenes.
struct Rig {
    std::unique_ptr<OffscreenContext> context;
    GlRenderer renderer;
    std::string error;

    bool Open() {
        context = OffscreenContext::Create(kWidth, kHeight, error);
        return context && renderer.Init(error);
    }
    ~Rig() {
        if (context) context->MakeCurrent();
    }
};

// `drawEveryFrame` false: the frames show one still picture, which the renderer only checks.
// `halos` false leaves out the glow around glowing surfaces.
void RunFrames(benchmark::State& state, Rig& rig, World& world, Text* ticker, const char* name,
               bool drawEveryFrame = true, bool halos = true) {
    world.GetSystem<ScreenSize>().Set(kWidth, kHeight);
    RenderOptions options;
    options.overlayText = "60 fps";
    options.halos = halos;
    // The first frame uploads meshes, textures and texts; later ones should upload nothing.
    rig.renderer.Render(world, kWidth, kHeight, options);
    glFinish();
    if (const char* dir = std::getenv("FF_BENCH_PNG_DIR")) {
        std::string error;
        const auto path = std::filesystem::path(dir) / (std::string(name) + ".png");
        if (!WritePng(path, kWidth, kHeight, ReadPixels(kWidth, kHeight), error))
            state.SkipWithError(error.c_str());
    }
    long frame = 0;
    const long allocationsBefore = bench::Allocations();
    for (auto _ : state) {
        // A countdown label changes once a second, as a level timer does.
        if (ticker != nullptr && ++frame % 60 == 0) ticker->text = "Time " + std::to_string(frame / 60);
        // Every frame drawn, as when things move: a still frame would be skipped.
        if (drawEveryFrame) rig.renderer.Invalidate();
        rig.renderer.Render(world, kWidth, kHeight, options);
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs/frame"] = static_cast<double>(bench::Allocations() - allocationsBefore) /
                                     static_cast<double>(state.iterations());
    if (glGetError() != GL_NO_ERROR) state.SkipWithError("the renderer left a GL error");
}

// ~50 lit meshes on a fogged floor, a particle fountain, and an interface of a dozen images
// and a few labels over it.
void BM_RenderStandInScene(benchmark::State& state) {
    Rig rig;
    if (!rig.Open()) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    World world;
    world.MakeCurrent();
    std::vector<std::unique_ptr<Material>> materials;
    for (Color c : {Color::red, Color::green, Color{0.6f, 0.6f, 0.7f, 1}, Color::yellow}) {
        materials.push_back(std::make_unique<Material>());
        materials.back()->color = c;
    }
    GameObject* cameraObject = world.CreateGameObject("Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform().SetPosition({0, 4, -8});
    cameraObject->transform().SetEulerAngles({20, 0, 0});
    cameraObject->AddComponent<Camera>();
    world.CreateGameObject("Sun")->AddComponent<Light>()->type = LightType::Directional;
    world.CreateGameObject("Lamp")->AddComponent<Light>()->intensity = 2;
    auto& settings = world.GetSystem<SceneRenderSettings>();
    settings.fog = true;
    settings.fogStartDistance = 10;
    settings.fogEndDistance = 60;

    const PrimitiveType shapes[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                    PrimitiveType::Cylinder};
    for (int i = 0; i < 50; ++i) {
        GameObject* go = world.CreateGameObject("Prop" + std::to_string(i));
        go->transform().SetPosition(
            {static_cast<float>(i % 10) * 2 - 9, 0.5f, static_cast<float>(i / 10) * 4 + 2});
        go->AddComponent<MeshFilter>()->mesh = Mesh::Primitive(shapes[i % 4]);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(materials[static_cast<std::size_t>(i % 3)].get());
    }
    GameObject* floor = world.CreateGameObject("Floor");
    floor->transform().SetLocalScale({3, 1, 3});
    floor->AddComponent<MeshFilter>()->mesh = Mesh::Primitive(PrimitiveType::Plane);
    floor->AddComponent<MeshRenderer>()->SetSharedMaterial(materials[2].get());
    GameObject* fountain = world.CreateGameObject("Fountain");
    fountain->transform().SetPosition({0, 1, 6});
    fountain->AddComponent<ParticleSystem>()->emission.rateOverTime = MinMaxCurve(40);

    GameObject* canvas = world.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    Text* ticker = nullptr;
    for (int i = 0; i < 12; ++i) {
        GameObject* go = world.CreateGameObject("Button" + std::to_string(i), &canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->sizeDelta = {120, 60};
        rt->anchoredPosition = {static_cast<float>(i % 4) * 130 + 70, static_cast<float>(i / 4) * 70 + 50};
        go->AddComponent<Image>()->color = Color{1, 1, 1, 0.8f};
        if (i % 3 == 0) {
            GameObject* label = world.CreateGameObject("Label", &go->transform());
            Text* text = label->AddComponent<Text>();
            text->text = "Button " + std::to_string(i);
            text->fontSize = 20;
            text->color = Color::black;
            text->alignment = TextAnchor::MiddleCenter;
            ticker = text;
        }
    }
    world.Step(1.0 / 60);
    for (int i = 0; i < 60; ++i)
        world.Step(1.0 / 60);  // particles in the air
    RunFrames(state, rig, world, ticker, "StandIn");
}
BENCHMARK(BM_RenderStandInScene)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The gun level as the game ships it, loaded from the asset folder and run for a second.
// False (the benchmark skipped with the reason) when it cannot be had.
bool OpenGunPlay(benchmark::State& state, Rig& rig, World& world) {
    const std::filesystem::path assets = FF_BENCH_ASSET_DIR;
    if (!std::filesystem::exists(assets / "scenes" / "06_GunPlay.json")) {
        state.SkipWithError("assets/scenes/06_GunPlay.json is not there yet");
        return false;
    }
    if (!rig.Open()) {
        state.SkipWithError(rig.error.c_str());
        return false;
    }
    world.MakeCurrent();
    world.GetSystem<ScreenSize>().Set(kWidth, kHeight);
    InstallSceneData(world, assets);
    world.scenes().LoadScene("06_GunPlay");
    for (int i = 0; i < 60; ++i)
        world.Step(1.0 / 60);
    if (world.scenes().activeScene().name() != "06_GunPlay") {
        state.SkipWithError("06_GunPlay did not load");
        return false;
    }
    return true;
}

void BM_RenderGunPlay(benchmark::State& state) {
    Rig rig;
    World world;
    if (!OpenGunPlay(state, rig, world)) return;
    RunFrames(state, rig, world, nullptr, "GunPlay", state.range(0) != 0);
}
// 1: every frame drawn; 0: the same still picture each frame, only its signature taken.
BENCHMARK(BM_RenderGunPlay)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// The saber level with its blade lit, as the player shows it (1: with the halos around
// glowing surfaces) and with the halos left out (0). A lit saber level, set up the same way
// for every benchmark below.
bool LitSaberLevel(benchmark::State& state, Rig& rig, World& world) {
    if (!rig.Open()) {
        state.SkipWithError(rig.error.c_str());
        return false;
    }
    world.MakeCurrent();
    world.GetSystem<ScreenSize>().Set(kWidth, kHeight);
    InstallSceneData(world, FF_BENCH_ASSET_DIR);
    world.scenes().LoadScene("07_SaberPlay");
    world.Step(1.0 / 60);
    GameObject* light = world.Find("/SaberLight");
    auto* controller = light == nullptr ? nullptr : light->GetComponent<game::SaberLightController>();
    if (world.scenes().activeScene().name() != "07_SaberPlay" || controller == nullptr) {
        state.SkipWithError("07_SaberPlay did not load with its light controller at /SaberLight");
        return false;
    }
    controller->OnSaberLigthShoot(true);
    for (int i = 0; i < 90; ++i)
        world.Step(1.0 / 60);
    return true;
}

void BM_RenderSaberPlay(benchmark::State& state) {
    Rig rig;
    World world;
    if (!LitSaberLevel(state, rig, world)) return;
    const bool halos = state.range(0) != 0;
    RunFrames(state, rig, world, nullptr, halos ? "SaberPlay" : "SaberPlayNoHalo", true, halos);
}
BENCHMARK(BM_RenderSaberPlay)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// What a feature costs a frame: each iteration draws the same frame twice, with and without
// it, in turns (which goes first alternates), so both share the machine's load of the moment.
// Counters, in ms: the median frame of each and the median of the pairs' differences, which a
// busy machine's stalls move far less than the means.
void PairedFrameCost(benchmark::State& state, Rig& rig, World& world, const RenderOptions& with,
                     const RenderOptions& without, const char* withName, const char* withoutName,
                     const char* costName) {
    for (const RenderOptions* o : {&with, &without}) {
        rig.renderer.Invalidate();
        rig.renderer.Render(world, kWidth, kHeight, *o);  // uploads out of the way
        glFinish();
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> withMs, withoutMs, differenceMs;
    bench::Turns turns;
    for (auto _ : state) {
        double ms[2] = {0, 0};
        const bool first = turns.FirstGoesFirst();
        for (int i = 0; i < 2; ++i) {
            const bool feature = (i == 0) == first;
            const auto start = Clock::now();
            rig.renderer.Invalidate();
            rig.renderer.Render(world, kWidth, kHeight, feature ? with : without);
            glFinish();
            ms[feature ? 0 : 1] = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        withMs.push_back(ms[0]);
        withoutMs.push_back(ms[1]);
        differenceMs.push_back(ms[0] - ms[1]);
    }
    state.counters[withName] = bench::Median(withMs);
    state.counters[withoutName] = bench::Median(withoutMs);
    state.counters[costName] = bench::Median(differenceMs);
    if (glGetError() != GL_NO_ERROR) state.SkipWithError("the renderer left a GL error");
}

// What the halos cost the lit saber level.
void BM_SaberHaloCost(benchmark::State& state) {
    Rig rig;
    World world;
    if (!LitSaberLevel(state, rig, world)) return;
    RenderOptions with, without;
    without.halos = false;
    PairedFrameCost(state, rig, world, with, without, "halo_ms", "plain_ms", "cost_ms");
}
BENCHMARK(BM_SaberHaloCost)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseRealTime();

// What the sun's shadows cost the gun level: the shadow pass and the map lookups are all the
// difference.
void BM_GunPlayShadowCost(benchmark::State& state) {
    Rig rig;
    World world;
    if (!OpenGunPlay(state, rig, world)) return;
    RenderOptions with, without;
    without.shadows = false;
    PairedFrameCost(state, rig, world, with, without, "ms_with_shadows", "ms_without", "shadow_ms");
}
BENCHMARK(BM_GunPlayShadowCost)->Unit(benchmark::kMillisecond)->MinTime(4.0)->UseRealTime();

}  // namespace
}  // namespace ff::app

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("cpu_model", ff::app::CpuModel());
    const char* lpThreads = std::getenv("LP_NUM_THREADS");
    benchmark::AddCustomContext("gl_threads", lpThreads != nullptr
                                                  ? std::string(lpThreads) + " (LP_NUM_THREADS)"
                                                  : std::to_string(std::thread::hardware_concurrency()) +
                                                        " (hardware threads; LP_NUM_THREADS unset)");
    const char* renderer = nullptr;
    {
        std::string error;
        auto probe = ff::app::OffscreenContext::Create(16, 16, error);
        if (probe) renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        benchmark::AddCustomContext("gl_renderer", renderer != nullptr ? renderer : ("none: " + error));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
