// Cost of delayed routines: the life of a routine with one timed wait (start, resume, finish)
// against the bare coroutine it is made of, the same with all routines on one owner against
// one routine per owner, the same with waits of all lengths, and the frame cost of routines that are due while many others wait.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/Engine.h"

namespace ff {
namespace {

constexpr double kDt = 0.01;

class Runner : public Behaviour {
public:
    long finished = 0;
    long resumes = 0;
    Routine Once() {
        co_await Wait(kDt / 2);
        ++finished;
    }
    Routine EveryFrame() {
        for (;;) {
            co_await Wait(kDt / 2);
            ++resumes;
        }
    }
    Routine Sleep() { co_await Wait(1e9); }
    Routine OnceAfter(double seconds) {
        co_await Wait(seconds);
        ++finished;
    }
};

// The floor: the same coroutine made, run to its wait, resumed and destroyed by hand.
void BM_BareCoroutine(benchmark::State& state) {
    Runner r;
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state) {
        Routine::Handle h = r.Once().Release();
        h.resume();  // to the wait (no scheduler: it only suspends)
        h.resume();  // past it, to the end
        h.destroy();
        benchmark::DoNotOptimize(r.finished);
    }
}
BENCHMARK(BM_BareCoroutine);

// A frame with nothing to resume: what the step itself costs in the figures below.
void BM_EmptyStep(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    world.CreateGameObject("owner")->AddComponent<Runner>();
    world.Step(kDt);
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state)
        world.Step(kDt);
}
BENCHMARK(BM_EmptyStep);

// Every routine started must have finished; ns_per_routine is the time a routine had.
void CheckLives(benchmark::State& state, World& world, const std::vector<Runner*>& runners, int routines) {
    long finished = 0;
    for (Runner* r : runners)
        finished += r->finished;
    if (finished != static_cast<long>(routines) * static_cast<long>(state.iterations()) ||
        world.scheduler().liveTasks() != 0)
        state.SkipWithError("routines did not all finish");
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(routines) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// range(0) routines a frame, shared out over range(1) owners; each waits once and ends in the
// next frame. ns_per_routine is start + resume + finish, with one step shared by all.
void BM_RoutineLife(benchmark::State& state) {
    const int routines = static_cast<int>(state.range(0));
    const int owners = static_cast<int>(state.range(1));
    World world;
    world.MakeCurrent();
    std::vector<Runner*> runners;
    for (int i = 0; i < owners; ++i)
        runners.push_back(world.CreateGameObject("owner")->AddComponent<Runner>());
    world.Step(kDt);
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state) {
        for (int i = 0; i < routines; ++i) {
            Runner* r = runners[static_cast<std::size_t>(i % owners)];
            r->StartCoroutine(r->Once());
        }
        world.Step(kDt);
    }
    CheckLives(state, world, runners, routines);
}
BENCHMARK(BM_RoutineLife)->ArgNames({"routines", "owners"})->Args({1000, 1000})->Args({10000, 10000})->Args({10000, 1});

// As above, one routine per owner, but each waits its own time within the frame (started in
// no order of their waits), as routines of a level's many behaviours do.
void BM_RoutineLifeMixedWaits(benchmark::State& state) {
    const int routines = static_cast<int>(state.range(0));
    World world;
    world.MakeCurrent();
    std::vector<Runner*> runners;
    std::vector<double> waits;
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> share(0.05, 0.95);
    for (int i = 0; i < routines; ++i) {
        runners.push_back(world.CreateGameObject("owner")->AddComponent<Runner>());
        waits.push_back(kDt * share(rng));
    }
    world.Step(kDt);
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state) {
        for (int i = 0; i < routines; ++i) {
            Runner* r = runners[static_cast<std::size_t>(i)];
            r->StartCoroutine(r->OnceAfter(waits[static_cast<std::size_t>(i)]));
        }
        world.Step(kDt);
    }
    CheckLives(state, world, runners, routines);
}
BENCHMARK(BM_RoutineLifeMixedWaits)->ArgName("routines")->Arg(1000);

// 100 routines due every frame while range(0) others wait far ahead, all on one owner.
void BM_DueAmongWaiting(benchmark::State& state) {
    const int waiting = static_cast<int>(state.range(0));
    World world;
    world.MakeCurrent();
    auto* r = world.CreateGameObject("owner")->AddComponent<Runner>();
    for (int i = 0; i < waiting; ++i)
        r->StartCoroutine(r->Sleep());
    for (int i = 0; i < 100; ++i)
        r->StartCoroutine(r->EveryFrame());
    world.Step(kDt);
    const long start = r->resumes;
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state)
        world.Step(kDt);
    if (r->resumes - start != 100 * static_cast<long>(state.iterations())) state.SkipWithError("wrong resumes");
    state.counters["ns_per_due"] =
        benchmark::Counter(100.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DueAmongWaiting)->ArgName("waiting")->Arg(0)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace ff

BENCHMARK_MAIN();
