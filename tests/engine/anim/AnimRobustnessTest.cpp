// Bad numbers, callbacks that turn on the component calling them, and teardown mid-flight.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "tests/support/HeadlessWorld.h"

namespace ff {

// Clip events call `Again`; with `reenter` it steps the component that sent it once more.
class AnimReentryProbe : public Behaviour {
    FF_CLASS(AnimReentryProbe, Behaviour)
public:
    bool reenter = false;
    int calls = 0;
    void Again() {
        // The count goes up before the nested steps, so a nested step that got through would show
        // up as extra calls.
        ++calls;
        if (!reenter) return;
        if (auto* a = GetComponent<Animation>()) a->Evaluate(0.1);
        if (auto* a = GetComponent<Animator>()) a->Evaluate(0.1);
    }
    // Empties the Animation's clips while its events are being sent.
    void Strip() {
        // The Animation is used unchecked, so a clip with this event belongs on objects that have
        // one. The default clip is unset along with the list, so neither is left to start from.
        auto* a = GetComponent<Animation>();
        a->clips.clear();
        a->clip = nullptr;
        a->Stop();
    }
};
FF_REGISTER(AnimReentryProbe) {
    t.FF_FIELD(reenter)
        .FF_OP(Again)
        .FF_OP(Strip);
}

// Does `action` to the animator that enters its state.
class AnimMeddler : public StateMachineBehaviour {
    FF_CLASS(AnimMeddler, StateMachineBehaviour)
public:
    std::string action;
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
        // The branches compare one string with different words, so at most one of them acts on
        // each entry.
        if (action == "unset") animator.controller = nullptr;
        if (action == "destroy") Destroy(&animator.gameObject());
        if (action == "disable") animator.SetEnabled(false);
        if (action == "play") animator.Play("Idle", 0, 0.5f);
        if (action == "step") animator.Evaluate(0.1);
    }
};
FF_REGISTER(AnimMeddler) {
    t.FF_FIELD(action);
}

namespace {

// NaN compares false with every number, so a plain range test such as speed < 0 does not catch it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Idle and Move blend over 0.2 s; Move's behaviour is given its action per test.
constexpr const char* kLibrary = R"({"assets": [
  {"id": "anim/HostileMove", "kind": "AnimationClip", "fields": {"length": 1, "wrapMode": "Loop", "curves": [
     {"path": "", "property": "LocalPosition", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 4]}]}]}},
  {"id": "anim/HostileIdle", "kind": "AnimationClip", "fields": {"length": 1, "wrapMode": "Loop", "curves": [
     {"path": "", "property": "LocalPosition", "keys": [{"time": 0, "value": [1, 0, 0]}]}]}},
  {"id": "anim/HostileTick", "kind": "AnimationClip", "fields": {"length": 0.1, "wrapMode": "Loop", "events": [
     {"time": 0.05, "functionName": "Again"}]}},
  {"id": "anim/HostileStrip", "kind": "AnimationClip", "fields": {"length": 0.2, "events": [
     {"time": 0.1, "functionName": "Strip"}, {"time": 0.1, "functionName": "Again"}]}},
  {"id": "anim/Hostile", "kind": "AnimatorController", "fields": {
    "layers": [{"name": "Base", "stateMachine": {"defaultState": "Idle", "states": [
      {"name": "Idle", "clip": "anim/HostileIdle", "transitions": [{"destination": "Move", "exitTime": 0.2, "duration": 0.2}]},
      {"name": "Move", "clip": "anim/HostileMove", "behaviours": [{"preset": "anim/Meddle"}],
       "transitions": [{"destination": "Idle", "exitTime": 1}]}]}}]}},
  {"id": "anim/HostileTicker", "kind": "AnimatorController", "fields": {
    "layers": [{"name": "Base", "stateMachine": {"states": [{"name": "Tick", "clip": "anim/HostileTick"}]}}]}}
]})";

// Each rig owns a fresh world with one object, Beast, so errors logged by one rig do not show in
// the next. A component pointer stays null when that component was not asked for.
struct Rig {
    HeadlessWorld w;
    Animator* animator = nullptr;
    Animation* animation = nullptr;

    // The components text is pasted between the brackets of a JSON array, so several are passed as
    // objects parted by commas. The action lands inside a quoted JSON string and must hold no
    // quotes or backslashes.
    explicit Rig(const std::string& components, const std::string& action = "") {
        const std::string meddle =
            R"({"assets": [{"id": "anim/Meddle", "kind": "AnimMeddler", "fields": {"action": ")" + action +
            R"("}}]})";
        // Checks are EXPECT here because gtest's ASSERT macros return from the function in a way a
        // constructor cannot; the tests assert the pointers they need. The preset is added first,
        // as anim/Hostile refers to anim/Meddle.
        EXPECT_TRUE(w.AddLibrary("library/anim_meddle.json", meddle).empty()) << w.errors();
        EXPECT_TRUE(w.AddLibrary("library/anim_hostile.json", kLibrary).empty()) << w.errors();
        w.AddScene("Hostile", R"({"objects": [{"name": "Beast", "components": [)" + components + "]}]}");
        EXPECT_TRUE(w.Load("Hostile")) << w.errors();
        if (GameObject* go = w.Find("/Beast")) {
            animator = go->GetComponent<Animator>();
            animation = go->GetComponent<Animation>();
        }
    }
    // Beast must still exist, since the result of Find is not checked.
    Vector3 position() { return w.Find("/Beast")->transform().localPosition(); }
};

TEST(AnimHostileTest, NonFiniteSpeedsAndWeightsNeverReachTheTransform) {
    {
        Rig r(R"({"type": "Animator", "fields": {"controller": "anim/Hostile"}})");
        ASSERT_NE(r.animator, nullptr);
        // Idle may leave at 0.2 of its 1 s clip and the blend lasts 0.2 s, so 0.3 s of steps ends
        // about halfway through it.
        r.w.Step(0.1, 3);  // into the blend from Idle to Move
        ASSERT_TRUE(r.animator->IsInTransition(0));
        r.animator->speed = kNaN;
        r.w.Step(0.1, 2);
        EXPECT_TRUE(IsFinite(r.position())) << r.position().z;
        EXPECT_NE(r.w.errors().find("speed"), std::string::npos) << r.w.errors();
        // NaN plus any number is NaN, so this recovery works only if the bad speed was kept out of
        // the state's stored time.
        r.animator->speed = 1;
        r.w.Step(0.1, 3);  // the blend finishes once the speed is a number again
        EXPECT_FALSE(r.animator->IsInTransition(0));
        EXPECT_TRUE(IsFinite(r.position()));
    }
    {
        Rig r(
            R"({"type": "Animation", "fields": {"clip": "anim/HostileMove", "clips": ["anim/HostileIdle"]}})");
        ASSERT_NE(r.animation, nullptr);
        // The 0.5 s fade outlasts the two 0.1 s steps below, so HostileMove still has a share in
        // the pose each time its weight is spoiled.
        r.animation->CrossFade("HostileIdle", 0.5f);
        // Infinity is tried as well, because dividing it by a sum that contains it gives NaN.
        for (float bad : {kNaN, std::numeric_limits<float>::infinity()}) {
            r.animation->GetState("HostileMove")->SetWeight(bad);
            r.animation->GetState("HostileMove")->speed = bad;
            r.w.Step(0.1);
            EXPECT_TRUE(IsFinite(r.position())) << bad;
        }
    }
}

TEST(AnimHostileTest, AnAbsurdSpeedOrTimeSendsABoundedNumberOfEvents) {
    // A 0.1 s loop with one event: a pass is capped at 64 loops a frame, however far time jumps.
    Rig r(R"({"type": "Animation", "fields": {"clip": "anim/HostileTick"}}, {"type": "AnimReentryProbe"},
             {"type": "Animator", "fields": {"controller": "anim/HostileTicker"}})");
    // Both components play the same clip and send to this one probe, so one is silenced while the
    // other is measured.
    auto* probe = r.w.Find("/Beast")->GetComponent<AnimReentryProbe>();
    ASSERT_NE(r.animation, nullptr);
    r.w.Step(0.1);
    probe->calls = 0;
    // At this speed a 0.1 s step covers about 1e30 loops, and without a cap sending one event for
    // each would not end.
    r.animation->GetState("HostileTick")->speed = 1e30f;
    r.animator->SetEnabled(false);
    r.w.Step(0.1);
    // The cap must shorten the burst, not drop it: some events still arrive, and 64 loops of one
    // event plus one more is the limit.
    EXPECT_GT(probe->calls, 0);
    EXPECT_LE(probe->calls, 65);
    r.animation->Stop();
    r.animator->SetEnabled(true);
    probe->calls = 0;
    r.animator->Play("Tick", 0, 1e25f);  // entered far along
    r.w.Step(0.1);
    EXPECT_LE(probe->calls, 65);
    r.animator->speed = 1e30f;
    probe->calls = 0;
    r.w.Step(0.1);
    EXPECT_LE(probe->calls, 65);
    // The time reaches about 1e30 loops, which still fits a float (largest value near 3.4e38), so
    // a finite result is possible.
    EXPECT_TRUE(std::isfinite(r.animator->GetCurrentAnimatorStateInfo(0).normalizedTime()));
}

TEST(AnimHostileTest, AnEventThatStepsItsOwnComponentIsRefused) {
    for (const char* component :
         {R"({"type": "Animation", "fields": {"clip": "anim/HostileTick"}})",
          R"({"type": "Animator", "fields": {"controller": "anim/HostileTicker"}})"}) {
        Rig r(std::string(component) + R"(, {"type": "AnimReentryProbe", "fields": {"reenter": true}})");
        auto* probe = r.w.Find("/Beast")->GetComponent<AnimReentryProbe>();
        r.w.Step(0.1, 3);
        // Each 0.1 s step covers one whole loop and passes the event at 0.05 once, hence three
        // calls. A nested step that was let through would cover another loop and call Again from
        // within itself.
        EXPECT_EQ(probe->calls, 3) << component;
        EXPECT_NE(r.w.errors().find("while it is being stepped"), std::string::npos) << r.w.errors();
    }
}

TEST(AnimHostileTest, AnEventThatEmptiesTheClipsLetsTheOtherEventsOfTheFrameThrough) {
    Rig r(R"({"type": "Animation", "fields": {"clip": "anim/HostileStrip"}}, {"type": "AnimReentryProbe"})");
    auto* probe = r.w.Find("/Beast")->GetComponent<AnimReentryProbe>();
    // One step reaches 0.1 s, where both events are due. Strip is listed first, so Again is sent
    // after the clips are already gone, and must still arrive.
    r.w.Step(0.1);
    EXPECT_EQ(probe->calls, 1);
    EXPECT_FALSE(r.animation->isPlaying());
    EXPECT_EQ(r.animation->clipCount(), 0);
    // With no clip left, further steps must send nothing, so the count stays at 1.
    r.w.Step(0.1, 3);
    EXPECT_EQ(probe->calls, 1);
    EXPECT_EQ(r.w.log().Count(LogLevel::Error), 0u) << r.w.errors();
}

// A state behaviour that unsets the controller, destroys the object, disables the animator,
// asks for another state or steps the animator, all from inside the animator's own phase.
TEST(AnimHostileTest, StateBehavioursMayTurnOnTheirAnimator) {
    for (const char* action : {"unset", "destroy", "disable", "play", "step"}) {
        SCOPED_TRACE(action);
        Rig r(R"({"type": "Animator", "fields": {"controller": "anim/Hostile"}})", action);
        ASSERT_NE(r.animator, nullptr);
        r.w.Step(0.1, 3);  // Move entered, its behaviour acts
        // This further 1.2 s exceeds Move's exit time of 1 s, so the animator is stepped long
        // after its behaviour acted.
        r.w.Step(0.1, 12);
        // The object is looked up again because in the destroy case the pointers kept by the rig
        // no longer lead to a live one; r.animator is read only when Beast is found.
        GameObject* beast = r.w.Find("/Beast");
        EXPECT_EQ(beast == nullptr, std::string(action) == "destroy");
        if (beast != nullptr) {
            EXPECT_TRUE(IsFinite(beast->transform().localPosition()));
            EXPECT_EQ(r.animator->layerCount(), std::string(action) == "unset" ? 0 : 1);
        }
    }
}

}  // namespace
}  // namespace ff
