// The tween phase with 32,000 tweens of mixed eases against a plain loop that evaluates the
// same eases and writes the same transforms, and the cost of making 64,000 tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "addons/tween/Ease.h"
#include "addons/tween/TweenSystem.h"
#include "addons/tween/Tweens.h"
#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"

namespace ff {
namespace {

constexpr int kActive = 32000;
constexpr int kMade = 64000;
constexpr int64_t kFrameUs = 16667;

std::vector<Transform*> MakeObjects(World& world, int n) {
    std::vector<Transform*> out;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        out.push_back(&world.CreateGameObject("o")->transform());
    return out;
}

Ease EaseOf(int i) {
    return static_cast<Ease>(i % kEaseCount);
}

// Half the tweens move, half scale; every ease in turn. Long enough to stay active.
Tween MakeOne(Transform& t, int i, float seconds) {
    const float f = static_cast<float>(i % 97);
    Tween h =
        (i & 1) != 0 ? Tweens::MoveLocal(t, {f, 1, 2}, seconds) : Tweens::Scale(t, Vector3{2, f, 1}, seconds);
    return h.SetEase(EaseOf(i));
}

void BM_TweenUpdate32k(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    std::vector<Transform*> objects = MakeObjects(world, kActive);
    for (int i = 0; i < kActive; ++i)
        MakeOne(*objects[static_cast<std::size_t>(i)], i, 1e5f);
    TweenSystem& tweens = world.GetSystem<TweenSystem>();
    world.time().BeginFrame(kFrameUs);
    tweens.AfterRoutines();  // first update: start values taken
    long before = bench::Allocations();
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state) {
        world.time().BeginFrame(kFrameUs);
        tweens.AfterRoutines();
        benchmark::ClobberMemory();
    }
    if (tweens.activeCount() != kActive) state.SkipWithError("tweens ended early");
    state.counters["allocs_per_pass"] = benchmark::Counter(
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations()));
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(kActive) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenUpdate32k)->Unit(benchmark::kMicrosecond);

// The floor: the same eases and writes from a plain array, with none of the bookkeeping
// (clock per tween, loops, liveness, callbacks).
void BM_PlainEaseLoop32k(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    std::vector<Transform*> objects = MakeObjects(world, kActive);
    struct Plain {
        Transform* target;
        Vector3 from, to;
        Ease ease;
        bool move;
    };
    std::vector<Plain> plain;
    plain.reserve(kActive);
    for (int i = 0; i < kActive; ++i) {
        const float f = static_cast<float>(i % 97);
        Transform* t = objects[static_cast<std::size_t>(i)];
        const bool move = (i & 1) != 0;
        plain.push_back({t, move ? t->localPosition() : t->localScale(),
                         move ? Vector3{f, 1, 2} : Vector3{2, f, 1}, EaseOf(i), move});
    }
    int64_t nowUs = 0;
    const double perUs = 1.0 / 1e11;
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state) {
        nowUs += kFrameUs;
        const float t = static_cast<float>(static_cast<double>(nowUs) * perUs);
        for (const Plain& p : plain) {
            const float e = easing::Evaluate(p.ease, t);
            const Vector3 v = p.from + (p.to - p.from) * e;
            if (p.move)
                p.target->SetLocalPosition(v);
            else
                p.target->SetLocalScale(v);
        }
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(kActive) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainEaseLoop32k)->Unit(benchmark::kMicrosecond);

// Making 64,000 tweens (with an ease each) through the game's functions; the pass that ends
// them between rounds is not timed.
void BM_TweenCreate64k(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    std::vector<Transform*> objects = MakeObjects(world, kMade);
    TweenSystem& tweens = world.GetSystem<TweenSystem>();
    auto endAll = [&] {
        world.time().BeginFrame(2000000);
        tweens.AfterRoutines();  // all complete and are cleared away
    };
    // One round first: the targets' life trackers and the arrays' capacity are made once.
    for (int i = 0; i < kMade; ++i)
        MakeOne(*objects[static_cast<std::size_t>(i)], i, 1.0f);
    endAll();
    long allocs = 0;
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state) {
        long before = bench::Allocations();
        for (int i = 0; i < kMade; ++i)
            MakeOne(*objects[static_cast<std::size_t>(i)], i, 1.0f);
        allocs += bench::Allocations() - before;
        state.PauseTiming();
        endAll();
        state.ResumeTiming();
    }
    state.counters["allocs_per_round"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TweenCreate64k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ff

BENCHMARK_MAIN();
