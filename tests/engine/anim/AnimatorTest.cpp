/*
 * Steps a headless world in fixed time slices and checks how an animator controller written as
 * JSON moves through its states. The fixture empties the shared trace lists and registers the
 * controller; a test then loads a scene, steps, and compares the trace with the expected
 * callbacks, whose frame stamps count from the load frame. The trace is taken and emptied between
 * phases, so each comparison covers just the steps since the last one. Controllers and clips with
 * a fault in them go through the same library loader at the end, where the text of the reported
 * problem is what counts.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "tests/engine/anim/AnimTestTypes.h"
#include "tests/support/HeadlessWorld.h"

namespace ff {
namespace {

// A creature's controller. Base layer: Idle (0.5 s) -> Walk (exit time) -> Death (a sub-state
// machine entered at Fall) -> Dead -> back out to Idle; Walk also leaves for Run on a trigger.
// Upper layer: Aim, with the IK pass.
constexpr const char* kController = R"({"assets": [
  {"id": "anim/Tracer", "kind": "AnimTraceBehaviour", "fields": {"label": "m"}},
  {"id": "anim/Failing", "kind": "AnimTraceBehaviour", "fields": {"label": "f", "fail": true}},
  {"id": "anim/Reload", "kind": "AnimationClip", "fields": {"length": 0.4, "events": [
     {"time": 0, "functionName": "Hit"}], "curves": [
     {"path": "", "property": "LocalScale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.4, "value": [2, 2, 2]}]}]}},
  {"id": "anim/Wolf", "kind": "AnimatorController", "fields": {
    "parameters": [{"name": "Run", "type": "Trigger"}, {"name": "Speed", "type": "Float"}],
    "layers": [
      {"name": "Base", "stateMachine": {
        "defaultState": "Idle",
        "behaviours": [{"type": "AnimTraceBehaviour"}],
        "states": [
          {"name": "Idle", "length": 0.5, "transitions": [{"destination": "Walk", "exitTime": 1}]},
          {"name": "Walk", "length": 1, "transitions": [
             {"destination": "Run", "hasExitTime": false, "conditions": [{"parameter": "Run", "mode": "If"}]},
             {"destination": "Death", "exitTime": 2}]},
          {"name": "Run", "length": 1, "transitions": [
             {"destination": "Idle", "hasExitTime": false, "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.5}]}]},
          {"name": "Reload", "clip": "anim/Reload", "transitions": [{"destination": "Idle"}]},
          {"name": "Hurt", "length": 0.2, "behaviours": [{"preset": "anim/Failing"}, {"type": "AnimTraceBehaviour"}],
           "transitions": [{"destination": "Idle", "duration": 0.2}]}],
        "stateMachines": [{"name": "Death", "defaultState": "Fall",
          "behaviours": [{"preset": "anim/Tracer"}],
          "states": [
            {"name": "Fall", "length": 0.2, "transitions": [{"destination": "Dead"}]},
            {"name": "Dead", "length": 0.3, "transitions": [{"destination": "Idle"}]}]}]}},
      {"name": "Upper", "ikPass": true, "stateMachine": {"states": [{"name": "Aim", "length": 1}]}}
    ]}}
]})";

// The members start afresh for each test because gtest builds a new fixture object, but the trace
// and owner lists live outside it and have to be emptied by hand.
class AnimatorTest : public ::testing::Test {
protected:
    // Must run before a scene is loaded: the load frame already enters the default states and
    // writes to the trace. A failed assertion here keeps gtest from running the test body.
    void SetUp() override {
        AnimTrace().clear();
        AnimOwners().clear();
        std::vector<std::string> problems = w.AddLibrary("library/anim_wolf.json", kController);
        ASSERT_TRUE(problems.empty()) << w.errors();
    }
    // The extra text is spliced into the objects array right behind the wolf, so it has to begin
    // with a comma. The helper returns nothing because gtest's ASSERT macros need a void function,
    // which is why the results go into members.
    void LoadWolf(const std::string& extra = "") {
        w.AddScene("Wolves", R"({"objects": [{"name": "Wolf", "components": [
            {"type": "Animator", "fields": {"controller": "anim/Wolf"}}, {"type": "AnimProbe"}, {"type": "AnimIkProbe"}]})" +
                                 extra + "]}");
        ASSERT_TRUE(w.Load("Wolves")) << w.errors();
        animator = w.Get<Animator>("/Wolf");
        // Read after the load, so offset 0 stands for the frame in which the default states were
        // entered.
        start = frame();
    }
    int frame() { return w.world().time().frameCount(); }
    // Builds the frame stamp that ends a trace entry: with start at 3, at(5) gives "@8".
    std::string at(int offset) { return "@" + std::to_string(start + offset); }
    // Hands out the entries so far and leaves an empty list behind, so an entry is seen by one
    // check and not again by the next.
    std::vector<std::string> TakeTrace() { return std::exchange(AnimTrace(), {}); }

    HeadlessWorld w;
    Animator* animator = nullptr;
    int start = 0;
};

// The load frame adds no time to Idle, so five steps of 0.1 s are needed to reach its exit time of
// one full length, 0.5 s.
TEST_F(AnimatorTest, ExitTimeMovesOnAtTheRightFrameExitBeforeEnter) {
    LoadWolf();
    // The layer-wide behaviour hears the default state entered on the load frame.
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"b enter Idle" + at(0)}));
    // A state answers to its bare name and to the path that starts with its layer's name.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Base.Idle"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Aim"));
    w.Step(0.1, 4);
    EXPECT_TRUE(TakeTrace().empty());
    AnimatorStateInfo idle = animator->GetCurrentAnimatorStateInfo(0);
    // Normalized time counts in lengths of the state, not in seconds: 0.4 s / 0.5 s = 0.8.
    EXPECT_NEAR(idle.normalizedTime(), 0.8f, 1e-4f);
    EXPECT_FLOAT_EQ(idle.length(), 0.5f);
    w.Step(0.1);  // 0.5 s: Idle's exit time
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"b exit Idle" + at(5), "b enter Walk" + at(5)}));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    // The frame that enters a state gives it no time, so the value is exactly zero and needs no
    // tolerance.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.0f);
}

// Follows the layer through Death and out again. Within one change the old state's exits come
// first, then machine callbacks, then the new state's enters; for each state callback the
// sub-machine's own behaviour (m) is heard before the layer-wide one (b).
TEST_F(AnimatorTest, SubStateMachineIsEnteredAtItsDefaultAndLeftThroughAnOuterState) {
    LoadWolf();
    w.Step(0.1, 5);  // into Walk at +5
    TakeTrace();
    // The exit time counts lengths too: 2 x 1 s takes 20 steps from +5, which gives +25. The
    // transition names the machine, and its default state Fall is what gets entered.
    w.Step(0.1, 20);  // Walk's exit time 2 -> Death at +25
    EXPECT_EQ(TakeTrace(),
              (std::vector<std::string>{"b exit Walk" + at(25), "m machine-enter Base.Death" + at(25),
                                        "m enter Fall" + at(25), "b enter Fall" + at(25)}));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Base.Death.Fall"));
    // Fall's transition gives no exit time and so waits for one full length: 0.2 s from +25 is
    // +27.
    w.Step(0.1, 2);  // Fall (0.2 s) -> Dead, inside the machine: no machine callbacks
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"m exit Fall" + at(27), "b exit Fall" + at(27),
                                                     "m enter Dead" + at(27), "b enter Dead" + at(27)}));
    // Death has no state called Idle, so the destination is looked up one level further out. That
    // leaves the machine, hence the machine-exit between the last exit and the enter.
    w.Step(0.1, 3);  // Dead (0.3 s) -> Idle, found in the machine around Death
    EXPECT_EQ(TakeTrace(),
              (std::vector<std::string>{"m exit Dead" + at(30), "b exit Dead" + at(30),
                                        "m machine-exit Base.Death" + at(30), "b enter Idle" + at(30)}));
}

// Play leaves a request that the next animation phase carries out; until then the state info still
// shows the old state.
TEST_F(AnimatorTest, PlayByNameTakesEffectInTheAnimationPhaseAndDoesNotRestart) {
    LoadWolf();
    TakeTrace();
    animator->Play("Walk");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));  // not before the phase
    w.Step(0.1);
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"b exit Idle" + at(1), "b enter Walk" + at(1)}));
    w.Step(0.1, 3);
    animator->Play("Walk");  // already playing: carries on
    w.Step(0.1);
    // Walk was entered at +1 with time 0 and has had four steps since, 0.4 of its 1 s length. A
    // restart would have put it back to 0, and would have sent an exit and an enter that the empty
    // trace rules out.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.4f, 1e-4f);
    EXPECT_TRUE(TakeTrace().empty());
    animator->Play("Walk", 0, 0.5f);  // an explicit time moves it
    w.Step(0.1);
    // Still 0.5 and not 0.6: the step that carries out the request sets the time without adding
    // its own 0.1 s.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime(), 0.5f, 1e-4f);
    // A sub-state machine by name enters its default; unknown names are logged once.
    animator->Play("Death");
    // A request for an unknown name does not displace the pending one for Death, which is still
    // carried out below. The second call with the same name adds no second log entry.
    animator->Play("Jump");
    animator->Play("Jump");
    w.Step(0.1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Fall"));
    EXPECT_EQ(w.log().Count(LogLevel::Error), 1u) << w.errors();
    EXPECT_NE(w.errors().find("has no state 'Jump'"), std::string::npos) << w.errors();
}

// A disabled animator is not set up by the scene load, which leaves room to choose the first state
// before any default has been entered.
TEST_F(AnimatorTest, PlayBeforeTheFirstFrameReplacesTheDefaultAndSendsEntryEvents) {
    // LoadWolf is not used here, so start stays 0 and the expected stamps are built from frame()
    // directly.
    w.AddScene("Gun", R"({"objects": [{"name": "Gun", "components": [
        {"type": "AnimProbe"}, {"type": "Animator", "fields": {"controller": "anim/Wolf", "enabled": false}}]}]})");
    ASSERT_TRUE(w.Load("Gun")) << w.errors();
    auto* gun = w.Get<Animator>("/Gun");
    EXPECT_FALSE(gun->isInitialized());
    // Takes the place of Idle altogether: the trace below holds one enter for Reload and neither
    // an enter nor an exit for Idle.
    gun->Play("Reload");
    gun->Play("Jump", 1);  // unknown: that layer still enters its default
    gun->SetEnabled(true);
    w.Step(0.1);
    EXPECT_TRUE(gun->GetCurrentAnimatorStateInfo(1).IsName("Aim"));
    EXPECT_EQ(w.log().Count(LogLevel::Error), 1u) << w.errors();
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"b enter Reload@" + std::to_string(frame())}));
    // The clip's event sits at time 0 and is sent in the very frame that enters the state, to a
    // component on the same object.
    EXPECT_EQ(w.Get<AnimProbe>("/Gun")->calls, (std::vector<std::string>{"Hit@" + std::to_string(frame())}));
    w.Step(0.1);  // the state's clip moves the object
    // One step into the clip the scale is a quarter of the way from 1 to 2: 1 + 0.1 / 0.4 = 1.25.
    EXPECT_NEAR(w.Find("/Gun")->transform().localScale().x, 1.25f, 1e-4f);
    // Reload states no length of its own and lasts as long as its clip, so 0.1 + 0.3 s reaches the
    // end and its transition.
    w.Step(0.1, 3);  // the clip's 0.4 s, then back to Idle
    EXPECT_TRUE(gun->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, ParametersDriveConditionsAndTriggersAreUsedUp) {
    LoadWolf();
    animator->Play("Walk");
    w.Step(0.1);
    // Has to be raised before Run is entered: Run leaves for Idle as soon as Speed is below 0.5,
    // with no exit time to hold it back.
    animator->SetFloat("Speed", 1);
    animator->SetTrigger("Run");
    // Asking for a parameter as the wrong type gives false and the first of the two errors counted
    // at the end; the trigger itself stays set, as the next step shows.
    EXPECT_TRUE(animator->GetBool("Run") == false);  // a trigger is not a bool: logged
    w.Step(0.1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    // Setting a name the controller does not have changes nothing and logs the second error.
    animator->SetInteger("Nope", 1);
    w.Step(0.1, 3);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    animator->SetFloat("Speed", 0.2f);
    w.Step(0.1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    animator->Play("Walk");
    // The first step enters Walk and the other two test its transitions. A trigger still set would
    // have sent it on to Run there.
    w.Step(0.1, 3);  // the trigger was used: Walk stays
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_EQ(w.log().Count(LogLevel::Error), 2u) << w.errors();
}

// Checks which layers get an IK pass and that the goals can be read back from the animator
// afterwards. The load frame already runs one pass, so there are results without a single step.
TEST_F(AnimatorTest, IkPassCallsOnAnimatorIKWithTheLayerAndRecordsTheGoals) {
    LoadWolf();
    auto* ik = w.Get<AnimIkProbe>("/Wolf");
    EXPECT_EQ(ik->layers, (std::vector<int>{1}));  // only the layer with the IK pass
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
    EXPECT_EQ(animator->GetIKRotationWeight(AvatarIKGoal::RightHand), 1.0f);
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::RightHand), (Vector3{1, 2, 3}));
    // Compared by the angle between them and not by components, since rounding shifts the
    // components and a quaternion and its negative are the same rotation.
    EXPECT_LT(
        Quaternion::Angle(animator->GetIKRotation(AvatarIKGoal::RightHand), Quaternion::Euler(0, 90, 0)),
        0.01f);
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
    EXPECT_EQ(animator->lookAtWeight(), 0.5f);
    EXPECT_EQ(animator->lookAtPosition(), (Vector3{0, 1, 5}));
    // Goals stay as the last pass left them; a disabled behaviour is not called.
    ik->active = false;
    w.Step(0.1);
    // The second entry shows that the callback was still made, so the goals below were kept
    // through a pass and not just left alone for want of one.
    EXPECT_EQ(ik->layers, (std::vector<int>{1, 1}));
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::RightHand), (Vector3{1, 2, 3}));
    ik->SetEnabled(false);
    w.Step(0.1);
    EXPECT_EQ(ik->layers.size(), 2u);
    // A disabled animator runs no pass and no states.
    ik->SetEnabled(true);
    animator->SetEnabled(false);
    // Idle has had 0.2 s so far. Ten more steps would carry it well past its exit at 0.5 s if the
    // disabled animator still ran.
    w.Step(0.1, 10);
    EXPECT_EQ(ik->layers.size(), 2u);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // The controller has layers 0 and 1, so 2 is the first index out of range.
    EXPECT_THROW((void)animator->GetCurrentAnimatorStateInfo(2), IndexOutOfRange);
}

// Two animators share one controller asset; state behaviours may hold data, so one animator's
// callbacks must not arrive at the other's instances.
TEST_F(AnimatorTest, EachAnimatorHasItsOwnBehaviourInstances) {
    LoadWolf(
        R"(, {"name": "Pup", "components": [{"type": "Animator", "fields": {"controller": "anim/Wolf"}}]})");
    auto* pup = w.Get<Animator>("/Pup");
    animator->Play("Death");
    w.Step(0.1);
    // The preset's label reached the copies; only the wolf entered Death.
    auto trace = TakeTrace();
    EXPECT_NE(std::find(trace.begin(), trace.end(), "m machine-enter Base.Death" + at(1)), trace.end());
    // Counts the entries that start with "m ": the machine-enter and the enter of Fall, both from
    // the wolf. The pup stays in Idle and adds none.
    EXPECT_EQ(
        std::count_if(trace.begin(), trace.end(), [](const std::string& s) { return s.rfind("m ", 0) == 0; }),
        2);
    EXPECT_TRUE(pup->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // Both entered Idle through the layer-wide behaviour, each through an instance of its own.
    std::set<const Animator*> seen;
    // Each entry pairs a behaviour instance with the animators that called it. More than one
    // animator in an entry would mean a shared instance.
    for (const auto& [instance, animators] : AnimOwners()) {
        EXPECT_EQ(animators.size(), 1u);
        seen.insert(animators.begin(), animators.end());
    }
    // Guards the loop above against passing on an empty or one-sided list: both animators must
    // have been heard.
    EXPECT_EQ(seen, (std::set<const Animator*>{animator, pup}));
}

// Hurt's first behaviour throws on entry. The two b entries are the state's second behaviour and
// the layer-wide one, both called after the failure; the failing one leaves no entry.
TEST_F(AnimatorTest, AThrowingStateBehaviourIsLoggedAndTheOthersStillHearTheCall) {
    LoadWolf();
    TakeTrace();
    animator->Play("Hurt");
    w.Step(0.1);
    EXPECT_EQ(TakeTrace(), (std::vector<std::string>{"b exit Idle" + at(1), "b enter Hurt" + at(1),
                                                     "b enter Hurt" + at(1)}));
    EXPECT_EQ(w.log().Count(LogLevel::Error), 1u) << w.errors();
    EXPECT_NE(w.errors().find("AnimTraceBehaviour.OnStateEnter of"), std::string::npos) << w.errors();
    EXPECT_NE(w.errors().find("AnimTraceBehaviour.target"), std::string::npos) << w.errors();
    // The way out blends for its 0.2 s duration; the callbacks came at its start.
    w.Step(0.1, 2);
    // Hurt was entered at +1 and its 0.2 s end at +3. From the first frame of the blend the target
    // already counts as the current state.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(animator->IsInTransition(0));
    // Half of the blend, 0.1 of 0.2 s; the next step completes it.
    w.Step(0.1);
    EXPECT_TRUE(animator->IsInTransition(0));
    w.Step(0.1);
    EXPECT_FALSE(animator->IsInTransition(0));
}

// One faulty controller: the fields are the JSON object pasted into the asset, and the message is
// a piece of the expected problem text. The name becomes part of the gtest name, so it must be
// unique and made of letters, digits and underscores.
struct BadController {
    const char* name;
    const char* fields;
    const char* message;
};

class AnimatorLoadErrorTest : public ::testing::TestWithParam<BadController> {};

// Uses a world of its own without the wolf library, so any problem reported comes from the one bad
// asset.
TEST_P(AnimatorLoadErrorTest, NamesThePlace) {
    HeadlessWorld w;
    const BadController& c = GetParam();
    std::string json =
        std::string(R"({"assets": [{"id": "anim/Bad", "kind": "AnimatorController", "fields": )") + c.fields +
        "}]}";
    std::vector<std::string> problems = w.AddLibrary("library/bad.json", json);
    // Must be an assertion that stops the test, because the first element is read right after it.
    // Exactly one problem also means that a fault brings no follow-up errors.
    ASSERT_EQ(problems.size(), 1u) << w.errors();
    EXPECT_NE(problems[0].find(c.message), std::string::npos) << problems[0];
    // Searching backwards from position 0 can match just at the start, so this checks the prefix
    // that names the library and the asset.
    EXPECT_EQ(problems[0].rfind("library/bad.json: asset 'anim/Bad': ", 0), 0u) << problems[0];
    // A controller with a fault is dropped as a whole and cannot be found by its id.
    EXPECT_EQ(w.assets().Find("anim/Bad"), nullptr);
}

// Each case breaks one rule in an otherwise loadable controller. Where a name is unknown the
// message can list the names that would fit, as in "(here: Idle)". ModeOfAnotherType also relies
// on a default: Speed is declared without a type and is treated as a Float.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorLoadErrorTest,
    ::testing::Values(
        BadController{
            "UnknownDestination",
            R"({"layers": [{"name": "Base", "stateMachine": {"states": [
                          {"name": "Idle", "transitions": [{"destination": "Jmup"}]}]}}]})",
            "layers[0] 'Base', state 'Idle', transitions[0]: unknown destination 'Jmup' (here: Idle)"},
        BadController{"UnknownBehaviourType",
                      R"({"layers": [{"name": "Base", "stateMachine": {"states": [
                          {"name": "Idle", "behaviours": [{"type": "NoSuchBehaviour"}]}]}}]})",
                      "state 'Idle', behaviours[0]: unknown state behaviour type 'NoSuchBehaviour'"},
        BadController{"NotABehaviour",
                      R"({"layers": [{"name": "Base", "stateMachine": {"states": [
                          {"name": "Idle", "behaviours": [{"type": "AnimationClip"}]}]}}]})",
                      "'AnimationClip' is not a state behaviour"},
        BadController{"MissingDefault",
                      R"({"layers": [{"name": "Base", "stateMachine": {"states": [{"name": "Idle"}],
                          "stateMachines": [{"name": "Death", "defaultState": "Fal", "states": [{"name": "Fall"}]}]}}]})",
                      "stateMachines[0] 'Death': default state 'Fal' does not exist (here: Fall)"},
        BadController{
            "UnknownParameter",
            R"({"layers": [{"name": "Base", "stateMachine": {"states": [{"name": "Idle", "transitions": [
                          {"destination": "Idle", "conditions": [{"parameter": "Jump"}]}]}]}}]})",
            "transitions[0], conditions[0]: unknown parameter 'Jump'"},
        BadController{
            "ModeOfAnotherType",
            R"({"parameters": [{"name": "Speed"}], "layers": [{"name": "Base", "stateMachine": {"states": [
                          {"name": "Idle", "transitions": [{"destination": "Idle", "conditions": [{"parameter": "Speed", "mode": "If"}]}]}]}}]})",
            "mode If does not apply to the Float parameter 'Speed'"},
        BadController{"TransitionFiringEveryFrame",
                      R"({"layers": [{"name": "Base", "stateMachine": {"states": [
                          {"name": "Idle", "transitions": [{"destination": "Idle", "hasExitTime": false}]}]}}]})",
                      "needs an exit time or a condition"},
        BadController{
            "DuplicateState",
            R"({"layers": [{"name": "Base", "stateMachine": {"states": [{"name": "Idle"}, {"name": "Idle"}]}}]})",
            "states[1]: two states or state machines here are named 'Idle'"},
        BadController{"EmptySubMachine",
                      R"({"layers": [{"name": "Base", "stateMachine": {"states": [{"name": "Idle"}],
                          "stateMachines": [{"name": "Death"}]}}]})",
                      "stateMachines[0] 'Death': a state machine needs at least one state"}),
    [](const ::testing::TestParamInfo<BadController>& p) { return p.param.name; });

// Two of the three clips are faulty. The third comes from the same library and still loads, so a
// bad asset does not take its neighbours with it.
TEST(AnimationClipLoadTest, BadClipsNameTheField) {
    HeadlessWorld w;
    std::vector<std::string> problems = w.AddLibrary("library/bad.json", R"({"assets": [
        {"id": "anim/Late", "kind": "AnimationClip", "fields": {"length": 1, "events": [{"time": 2, "functionName": "Hit"}]}},
        {"id": "anim/Back", "kind": "AnimationClip", "fields": {"curves": [{"keys": [{"time": 1}, {"time": 0.5}]}]}},
        {"id": "anim/Short", "kind": "AnimationClip", "fields": {"curves": [{"keys": [{"time": 0.75}]}]}}]})");
    ASSERT_EQ(problems.size(), 2u) << w.errors();
    EXPECT_NE(problems[0].find("asset 'anim/Late': field 'events[0]': event time 2"), std::string::npos)
        << problems[0];
    // The error names the key that breaks the order, here the second one: 0.5 after 1.
    EXPECT_NE(
        problems[1].find("asset 'anim/Back': field 'curves[0]', keys[1]: keys must be in rising time order"),
        std::string::npos)
        << problems[1];
    // A clip without a length lasts to its last key; its name is the last part of its id.
    auto* clip = w.assets().Get<AnimationClip>("anim/Short");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length, 0.75f);
    EXPECT_EQ(clip->name, "Short");
}

}  // namespace
}  // namespace ff
