// Frame cost of the behaviour loop against a raw loop of virtual calls, the cost of objects
// with no per-frame hook, heap allocations in a steady frame, and timer routines.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"

namespace ff {
namespace {

class Spinner : public Behaviour {
public:
    int frames = 0;
    void Update() override { ++frames; }
};

class Idle : public Behaviour {
public:
    int value = 0;
};

template <class T>
void Populate(World& world, int n) {
    for (int i = 0; i < n; ++i)
        world.CreateGameObject("o")->AddComponent<T>();
    world.Step(0.016);  // starts them
}

void BM_FrameWithUpdate(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    Populate<Spinner>(world, static_cast<int>(state.range(0)));
    world.Step(0.016);
    long before = bench::Allocations();
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state)
        world.Step(0.016);
    long allocs = bench::Allocations() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithUpdate)->Arg(100)->Arg(1000)->Arg(10000);

// The same objects, called by a plain loop of virtual calls: the floor the frame is held to.
void BM_RawVirtualLoop(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    Populate<Spinner>(world, static_cast<int>(state.range(0)));
    std::vector<Behaviour*> objects;
    for (Spinner* s : world.FindObjectsOfType<Spinner>())
        objects.push_back(s);
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state) {
        for (Behaviour* o : objects)
            o->Update();
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RawVirtualLoop)->Arg(100)->Arg(1000)->Arg(10000);

void BM_FrameWithoutUpdate(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    Populate<Idle>(world, static_cast<int>(state.range(0)));
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state)
        world.Step(0.016);
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithoutUpdate)->Arg(100)->Arg(1000)->Arg(10000);

class Ticker : public Behaviour {
public:
    long resumes = 0;
    Routine Loop(double first, double period) {
        co_await Wait(first);
        for (;;) {
            ++resumes;
            co_await Wait(period);
        }
    }
};

// N routines each waking every 100 frames, spread so that 1% are due in any frame.
void BM_TimerRoutines(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    const int n = static_cast<int>(state.range(0));
    const double dt = 0.01;
    auto* t = world.CreateGameObject("timers")->AddComponent<Ticker>();
    for (int i = 0; i < n; ++i)
        t->StartCoroutine(t->Loop(dt * (1 + i % 100) - dt / 2, dt * 100));
    for (int i = 0; i < 200; ++i)
        world.Step(dt);
    long start = t->resumes;
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state)
        world.Step(dt);
    double due = static_cast<double>(t->resumes - start) / static_cast<double>(state.iterations());
    state.counters["due_per_frame"] = benchmark::Counter(due);
    state.counters["ns_per_due"] =
        benchmark::Counter(due * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TimerRoutines)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace ff

BENCHMARK_MAIN();
