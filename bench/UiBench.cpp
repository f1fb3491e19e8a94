// Cost of hit-testing an interface of N buttons (each an image with a text label below it)
// on one canvas: listing what is under a point, and a whole click (press and release).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"

namespace ff {
namespace {

// Buttons of 50 x 20 units in rows of 10 from the bottom left of a 540 x 960 screen.
Button* BuildGrid(World& world, int n) {
    GameObject* canvas = world.CreateGameObject("Canvas");
    canvas->AddComponent<Canvas>();
    Button* last = nullptr;
    for (int i = 0; i < n; ++i) {
        GameObject* go = world.CreateGameObject("B" + std::to_string(i), &canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = Vector2::zero;
        rt->sizeDelta = {50, 20};
        rt->anchoredPosition = {static_cast<float>(i % 10) * 54, static_cast<float>(i / 10 % 40) * 24};
        go->AddComponent<Image>();
        last = go->AddComponent<Button>();
        GameObject* label = world.CreateGameObject("Label", &go->transform());
        label->AddComponent<Text>()->raycastTarget = false;
    }
    return last;
}

void BM_RaycastAll(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    BuildGrid(world, static_cast<int>(state.range(0)));
    UiEvents& events = world.GetSystem<UiEvents>();
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state)
        benchmark::DoNotOptimize(events.RaycastAll({25, 10}));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RaycastAll)->RangeMultiplier(4)->Range(16, 1024)->Complexity();

void BM_Click(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    Button* target = BuildGrid(world, static_cast<int>(state.range(0)));
    int clicks = 0;
    target->AddListener([&] { ++clicks; });
    Vector2 at = target->screenRect().center();
    UiEvents& events = world.GetSystem<UiEvents>();
    // NOLINTNEXTLINE(clang-analyzer-deadcode.DeadStores): the benchmark loop idiom
    for (auto _ : state) {
        events.PointerDown(at);
        events.PointerUp(at);
    }
    if (clicks == 0) state.SkipWithError("the button never clicked");
}
BENCHMARK(BM_Click)->RangeMultiplier(4)->Range(16, 1024);

}  // namespace
}  // namespace ff

BENCHMARK_MAIN();
