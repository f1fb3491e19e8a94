// The Update pass over a scene the size of the game's: 10,000 behaviours of 150 classes, each
// class with its own Update code, the classes mixed in scene order as a level builds them.
// Baselines in the same run: a raw loop of virtual calls over the same objects sorted by class
// (the floor), and the same raw loop in scene order (the cost of jumping between classes); and
// the frame against the sorted loop measured in turns on one scene, the figure to read, with
// the classes' Update bodies inlinable and kept apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "bench/Median.h"
#include "engine/core/Engine.h"

namespace ff {
namespace {

constexpr int kClasses = 150;

// One class per N, each with an Update body of its own, so each is its own code to jump to.
// `Apart`: the body is never inlined into its caller, as with an Update written in another
// file than the class's registration; else it may be.
template <int N, bool Apart>
class Kind : public Behaviour {
public:
    uint32_t value = N;
    void Update() override {
        if constexpr (Apart) {
            Step();
        } else {
            value = value * static_cast<uint32_t>(2 * N + 3) + static_cast<uint32_t>(N);
        }
    }
    [[gnu::noinline]] void Step() { value = value * static_cast<uint32_t>(2 * N + 3) + static_cast<uint32_t>(N); }
};

using Adder = Behaviour* (*)(GameObject&);
template <bool Apart, std::size_t... N>
constexpr std::array<Adder, sizeof...(N)> MakeAdders(std::index_sequence<N...>) {
    return {[](GameObject& go) -> Behaviour* { return go.AddComponent<Kind<static_cast<int>(N), Apart>>(); }...};
}
constexpr auto kAdders = MakeAdders<false>(std::make_index_sequence<kClasses>{});
constexpr auto kAddersApart = MakeAdders<true>(std::make_index_sequence<kClasses>{});

// `n` objects with one behaviour each, the classes in a shuffled order that every run repeats.
struct MixedScene {
    World world;
    std::vector<Behaviour*> sceneOrder;
    std::vector<Behaviour*> byClass;

    explicit MixedScene(int n, bool apart = false) {
        world.MakeCurrent();
        std::vector<int> kinds(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            kinds[static_cast<std::size_t>(i)] = i % kClasses;
        std::mt19937 rng(12345);
        std::shuffle(kinds.begin(), kinds.end(), rng);
        for (int k : kinds)
            sceneOrder.push_back((apart ? kAddersApart : kAdders)[static_cast<std::size_t>(k)](*world.CreateGameObject("o")));
        world.Step(0.016);  // starts them
        world.Step(0.016);
        std::vector<std::pair<int, Behaviour*>> sorted;
        for (std::size_t i = 0; i < kinds.size(); ++i)
            sorted.emplace_back(kinds[i], sceneOrder[i]);
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [kind, b] : sorted)
            byClass.push_back(b);
    }
};

void PerBehaviour(benchmark::State& state) {
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameManyClasses(benchmark::State& state) {
    MixedScene scene(static_cast<int>(state.range(0)));
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state)
        scene.world.Step(0.016);
    PerBehaviour(state);
}

void RawLoop(benchmark::State& state, const std::vector<Behaviour*>& objects) {
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state) {
        for (Behaviour* o : objects)
            o->Update();
        benchmark::ClobberMemory();
    }
    PerBehaviour(state);
}

void BM_RawVirtualSortedByClass(benchmark::State& state) {
    MixedScene scene(static_cast<int>(state.range(0)));
    RawLoop(state, scene.byClass);
}

void BM_RawVirtualSceneOrder(benchmark::State& state) {
    MixedScene scene(static_cast<int>(state.range(0)));
    RawLoop(state, scene.sceneOrder);
}

// The frame and the sorted raw loop over one and the same scene, in turns (which goes first
// alternates), so that both meet the same memory layout and the machine's load of the moment:
// separate scenes put the objects at other addresses each time, which moves either figure by
// more than the difference. Counters: the medians of each, and the median of the pairs' ratios.
void BM_FrameAgainstSortedLoop(benchmark::State& state) {
    const auto n = static_cast<double>(state.range(0));
    MixedScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    using Clock = std::chrono::steady_clock;
    std::vector<double> frame, raw, ratio;
    bench::Turns turns;
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state) {
        double ns[2] = {0, 0};
        const bool engineFirst = turns.FirstGoesFirst();
        for (int i = 0; i < 2; ++i) {
            const bool engineTurn = (i == 0) == engineFirst;
            const auto start = Clock::now();
            if (engineTurn) {
                scene.world.Step(0.016);
            } else {
                for (Behaviour* o : scene.byClass)
                    o->Update();
                benchmark::ClobberMemory();
            }
            ns[engineTurn ? 0 : 1] = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / n;
        }
        frame.push_back(ns[0]);
        raw.push_back(ns[1]);
        ratio.push_back(ns[0] / ns[1]);
    }
    state.counters["frame_ns_per_behaviour"] = bench::Median(frame);
    state.counters["sorted_raw_ns_per_behaviour"] = bench::Median(raw);
    state.counters["ratio"] = bench::Median(ratio);
}

BENCHMARK(BM_FrameManyClasses)->Arg(10000);
BENCHMARK(BM_FrameAgainstSortedLoop)->ArgNames({"", "apart"})->Args({10000, 0})->Args({10000, 1});
BENCHMARK(BM_RawVirtualSortedByClass)->Arg(10000);
BENCHMARK(BM_RawVirtualSceneOrder)->Arg(10000);

}  // namespace
}  // namespace ff

BENCHMARK_MAIN();
