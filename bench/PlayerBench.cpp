// The desktop player's cost: frames per second of the gun level drawn off screen at the
// phone's 540 x 960 (software OpenGL on a machine without a GPU), and the time from nothing
// to the first drawn frame inside the process (context, shaders, font, assets, scene).
#include <benchmark/benchmark.h>

#include <unistd.h>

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

void BM_GunPlayFrameOffscreen(benchmark::State& state) {
    Scratch scratch;
    std::string error;
    auto context = app::OffscreenContext::Create(kWidth, kHeight, error);
    if (context == nullptr || !context->MakeCurrent()) {
        state.SkipWithError(("no off-screen OpenGL: " + error).c_str());
        return;
    }
    auto renderer = std::make_unique<app::GlRenderer>();
    if (!renderer->Init(error)) {
        state.SkipWithError(("renderer: " + error).c_str());
        return;
    }
    app::GameSession session(BenchOptions(scratch.path), Quiet());
    if (session.Open(1.0 / 60)) {
        state.SkipWithError("the scene did not load");
        return;
    }
    // Past the start-up: the first second of the level.
    for (int i = 0; i < 60; ++i)
        session.Step(1.0 / 60);
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state) {
        session.Step(1.0 / 60);
        // Every frame drawn, as when things move: a still frame would be skipped.
        renderer->Invalidate();
        renderer->Render(session.world(), kWidth, kHeight);
        // Reading a pixel waits for the drawing to finish, as a swap would.
        benchmark::DoNotOptimize(app::ReadPixels(1, 1));
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    Label(state, session);
    session.Finish();
    renderer.reset();
}
BENCHMARK(BM_GunPlayFrameOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartToFirstFrameOffscreen(benchmark::State& state) {
    Scratch scratch;
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state) {
        std::string error;
        auto context = app::OffscreenContext::Create(kWidth, kHeight, error);
        if (context == nullptr || !context->MakeCurrent()) {
            state.SkipWithError(("no off-screen OpenGL: " + error).c_str());
            return;
        }
        auto renderer = std::make_unique<app::GlRenderer>();
        if (!renderer->Init(error)) {
            state.SkipWithError(("renderer: " + error).c_str());
            return;
        }
        app::GameSession session(BenchOptions(scratch.path), Quiet());
        if (session.Open(1.0 / 60)) {
            state.SkipWithError("the scene did not load");
            return;
        }
        renderer->Render(session.world(), kWidth, kHeight);
        benchmark::DoNotOptimize(app::ReadPixels(1, 1));
        state.PauseTiming();
        Label(state, session);
        session.Finish();
        renderer.reset();
        context.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrameOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace ff

BENCHMARK_MAIN();
