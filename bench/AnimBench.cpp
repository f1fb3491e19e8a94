// Cost of the animation phase: a frame with N objects playing a looping clip (one curve, one
// event a second), and a frame with N Animators cycling two states on exit times, each
// entering and leaving a state with a behaviour about every half second.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/World.h"

namespace ff {

class AnimBenchProbe : public Behaviour {
    FF_CLASS(AnimBenchProbe, Behaviour)
public:
    int steps = 0;
    void Step() { ++steps; }
};
FF_REGISTER(AnimBenchProbe) {
    t.FF_OP(Step);
}

class AnimBenchState : public StateMachineBehaviour {
    FF_CLASS(AnimBenchState, StateMachineBehaviour)
public:
    int entered = 0;
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { ++entered; }
};
FF_REGISTER(AnimBenchState) {}

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_AnimationFrame(benchmark::State& state) {
    AnimationClip clip;  // outlives the world that plays it
    clip.SetId("bench/Walk");
    clip.length = 1;
    clip.wrapMode = WrapMode::Loop;
    clip.curves.resize(1);
    clip.curves[0].keys = {AnimationClipKey{}, AnimationClipKey{}};
    clip.curves[0].keys[1].time = 1;
    clip.curves[0].keys[1].value = {0, 0, 1};
    clip.events.resize(1);
    clip.events[0].time = 0.5f;
    clip.events[0].functionName = "Step";
    (void)clip.Prepare();
    World world;
    world.MakeCurrent();
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = world.CreateGameObject("Walker" + std::to_string(i));
        go->AddComponent<AnimBenchProbe>();
        auto* anim = go->AddComponent<Animation>();
        anim->clip = &clip;
        anim->Play();
    }
    world.Step(kFrame);
    for (auto _ : state)
        world.Step(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimationFrame)->Arg(10)->Arg(100)->Arg(1000);

void BM_AnimatorFrame(benchmark::State& state) {
    AnimatorController controller;  // outlives the world that runs it
    controller.SetId("bench/Cycle");
    AnimatorLayer& layer = controller.layers.emplace_back();
    layer.name = "Base";
    layer.ikPass = true;
    for (const char* name : {"A", "B"}) {
        AnimatorState& s = layer.stateMachine.states.emplace_back();
        s.name = name;
        s.length = 0.5f;
        s.transitions.emplace_back().destination = std::string(name) == "A" ? "B" : "A";
        s.behaviours.emplace_back().type = "AnimBenchState";
    }
    std::string problem = controller.Prepare();
    if (!problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    World world;
    world.MakeCurrent();
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* go = world.CreateGameObject("Cycler" + std::to_string(i));
        go->AddComponent<Animator>()->controller = &controller;
    }
    world.Step(kFrame);
    for (auto _ : state)
        world.Step(kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorFrame)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace ff

BENCHMARK_MAIN();
