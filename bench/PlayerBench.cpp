// The desktop player's cost: frames per second of the gun level drawn off screen at the
// phone's 540 x 960 (software OpenGL on a machine without a GPU), and the time from nothing
// to the first drawn frame inside the process (context, shaders, font, assets, scene).
// The rate counts only frames the renderer drew: the camera sways every frame so that each
// frame shows a new picture, and a frame the renderer skipped as still is counted apart. The
// baseline in the same run draws every frame by force, still or not.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include "app/GameSession.h"
#include "app/gl/GlRenderer.h"
#include "app/gl/OffscreenContext.h"
#include "engine/core/World.h"
#include "engine/data/SceneData.h"
#include "engine/render/Camera.h"

namespace ff {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// The gun level when the build has it, else the build's first scene.
app::Options BenchOptions(const fs::path& dataDir) {
    app::Options o;
    o.headless = true;
    o.assetDir = FF_BENCH_ASSET_DIR;
    o.dataDir = dataDir.string();
    o.width = kWidth;
    o.height = kHeight;
    World probe;
    InstallSceneData(probe, o.assetDir);
    o.scene = probe.scenes().GetBuildIndex("06_GunPlay") >= 0 ? "06_GunPlay" : "";
    return o;
}

struct Scratch {
    fs::path path = fs::temp_directory_path() / ("ff-playerbench-" + std::to_string(::getpid()));
    ~Scratch() { fs::remove_all(path); }
};

std::ostream& Quiet() {
    static std::ostream sink(nullptr);
    return sink;
}

void Label(benchmark::State& state, const app::GameSession& session) {
    state.SetLabel(session.options().scene.empty() ? "first scene (no 06_GunPlay in the build)"
                                                   : session.options().scene);
    state.counters["threads"] = static_cast<double>(std::thread::hardware_concurrency());
}

// What the player holds: a context, the renderer and the game, made in that order (and torn
// down the other way). nullptr, with the benchmark marked skipped, when one cannot be made.
struct OffscreenPlayer {
    std::unique_ptr<app::OffscreenContext> context;
    std::unique_ptr<app::GlRenderer> renderer;
    std::unique_ptr<app::GameSession> session;

    ~OffscreenPlayer() {
        if (session) session->Finish();
        session.reset();
        renderer.reset();
    }

    static std::unique_ptr<OffscreenPlayer> Open(benchmark::State& state, const fs::path& dataDir) {
        auto p = std::make_unique<OffscreenPlayer>();
        std::string error;
        p->context = app::OffscreenContext::Create(kWidth, kHeight, error);
        if (p->context == nullptr || !p->context->MakeCurrent()) {
            state.SkipWithError(("no off-screen OpenGL: " + error).c_str());
            return nullptr;
        }
        p->renderer = std::make_unique<app::GlRenderer>();
        if (!p->renderer->Init(error)) {
            state.SkipWithError(("renderer: " + error).c_str());
            return nullptr;
        }
        p->session = std::make_unique<app::GameSession>(BenchOptions(dataDir), Quiet());
        if (p->session->Open(1.0 / 60)) {
            state.SkipWithError("the scene did not load");
            return nullptr;
        }
        return p;
    }
};

// Turns the main camera a little about its upright axis, a different angle every frame, on top
// of where the game put it this frame.
void Sway(World& world, long frame) {
    world.MakeCurrent();
    Camera* camera = Camera::main();
    if (camera == nullptr) return;
    const float degrees = 4.0f * std::sin(static_cast<float>(frame) * 0.05f);
    camera->transform().Rotate(Vector3(0, 1, 0), degrees, Space::World);
}

// `forced`: every frame drawn whether it changed or not (the baseline); else only those the
// renderer finds changed, with the camera swaying.
void GunPlayFrames(benchmark::State& state, bool forced) {
    Scratch scratch;
    auto player = OffscreenPlayer::Open(state, scratch.path);
    if (!player) return;
    app::GameSession& session = *player->session;
    app::GlRenderer& renderer = *player->renderer;
    // Past the start-up: the first second of the level.
    for (int i = 0; i < 60; ++i)
        session.Step(1.0 / 60);
    long drawn = 0;
    long skipped = 0;
    long frame = 0;
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state) {
        session.Step(1.0 / 60);
        if (forced) {
            renderer.Invalidate();
        } else {
            Sway(session.world(), ++frame);
        }
        if (renderer.Render(session.world(), kWidth, kHeight)) {
            ++drawn;
            // Reading a pixel waits for the drawing to finish, as a swap would.
            benchmark::DoNotOptimize(app::ReadPixels(1, 1));
        } else {
            ++skipped;
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kIsRate);
    state.counters["drawn"] = static_cast<double>(drawn);
    state.counters["skipped"] = static_cast<double>(skipped);
    Label(state, session);
}

void BM_GunPlayMovingCameraOffscreen(benchmark::State& state) {
    GunPlayFrames(state, false);
}
void BM_GunPlayForcedDrawOffscreen(benchmark::State& state) {
    GunPlayFrames(state, true);
}
BENCHMARK(BM_GunPlayMovingCameraOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GunPlayForcedDrawOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartToFirstFrameOffscreen(benchmark::State& state) {
    Scratch scratch;
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state) {
        auto player = OffscreenPlayer::Open(state, scratch.path);
        if (!player) return;
        player->renderer->Render(player->session->world(), kWidth, kHeight);
        benchmark::DoNotOptimize(app::ReadPixels(1, 1));
        state.PauseTiming();
        Label(state, *player->session);
        player.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrameOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace ff

BENCHMARK_MAIN();
