/*
 * Tests the Animation component by stepping a headless world in fixed amounts and checking what it
 * did. The fixture loads a Wolf whose default clip, Bark, is already playing, with a probe that
 * records clip events and a child, Body, that curves move. Tests then start clips, step, and
 * compare recorded calls, state times, weights and Body's position. A clip started by Play stands
 * at time 0 on the next step, so after n steps of 0.1 s it is at (n - 1) * 0.1 s.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/Transform.h"
#include "tests/engine/anim/AnimTestTypes.h"
#include "tests/support/HeadlessWorld.h"

namespace ff {
namespace {

// Clips of a creature: a looping bark with events, a walk and a run moving a child, a
// once-only attack whose last event destroys the object.
constexpr const char* kClips = R"({"assets": [
  {"id": "anim/Bark", "kind": "AnimationClip", "fields": {"length": 1, "wrapMode": "Loop", "events": [
     {"time": 0.5, "functionName": "Hit"},
     {"time": 0, "functionName": "HitInt", "argument": "Int", "intParameter": 7}]}},
  {"id": "anim/Walk", "kind": "AnimationClip", "fields": {"length": 1, "wrapMode": "Loop", "curves": [
     {"path": "Body", "property": "LocalPosition", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 0, 10]}]}]}},
  {"id": "anim/Run", "kind": "AnimationClip", "fields": {"length": 1, "wrapMode": "Loop", "curves": [
     {"path": "Body", "property": "LocalPosition", "keys": [{"time": 0, "value": [4, 0, 0]}]}]}},
  {"id": "anim/Swing", "kind": "AnimationClip", "fields": {"length": 0.4, "wrapMode": "PingPong", "events": [
     {"time": 0.1, "functionName": "HitString", "argument": "String", "stringParameter": "swish"}]}},
  {"id": "anim/Attack", "kind": "AnimationClip", "fields": {"length": 0.3, "events": [
     {"time": 0.1, "functionName": "HitFloat", "argument": "Int", "intParameter": 2},
     {"time": 0.2, "functionName": "Missing"}]}}
]})";

class AnimationTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use the pointers set
    // below. They stay good only while Wolf exists.
    void SetUp() override {
        ASSERT_TRUE(w.AddLibrary("library/anim_clips.json", kClips).empty()) << w.errors();
        w.AddScene("Creature", R"({"objects": [{"name": "Wolf", "components": [
            {"type": "Animation", "fields": {"clip": "anim/Bark",
                "clips": ["anim/Walk", "anim/Run", "anim/Attack", "anim/Swing"]}},
            {"type": "AnimProbe"}],
          "children": [{"name": "Body"}]}]})");
        ASSERT_TRUE(w.Load("Creature")) << w.errors();
        anim = w.Get<Animation>("/Wolf");
        probe = w.Get<AnimProbe>("/Wolf");
        body = &w.Find("/Wolf/Body")->transform();
    }
    // Read from this world's clock, to match the frame that AnimProbe appends to each call.
    int frame() { return w.world().time().frameCount(); }
    std::string at(int f) { return "@" + std::to_string(f); }

    HeadlessWorld w;
    Animation* anim = nullptr;
    AnimProbe* probe = nullptr;
    Transform* body = nullptr;
};

TEST_F(AnimationTest, EventsFireOnTheFrameTheyAreReachedAndOnEveryLoop) {
    // The default clip started on load; its event at 0 came with that frame.
    const int start = frame();
    ASSERT_TRUE(anim->IsPlaying("Bark"));
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"HitInt(7)" + at(start)}));
    probe->calls.clear();
    w.Step(0.1, 4);
    EXPECT_TRUE(probe->calls.empty());
    w.Step(0.1);  // 0.5 s
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit" + at(start + 5)}));
    w.Step(0.1, 15);  // to 2.0 s: the loop passes 0 at 1 s and 2 s, 0.5 at 1.5 s
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit" + at(start + 5), "HitInt(7)" + at(start + 10),
                                                      "Hit" + at(start + 15), "HitInt(7)" + at(start + 20)}));
    // A looping state's time is not wrapped: after two loops of a 1 s clip it reads 2.0, not 0.
    EXPECT_NEAR(anim->GetState("Bark")->time(), 2.0f, 1e-4f);
    EXPECT_NEAR(anim->GetState("Bark")->normalizedTime(), 2.0f, 1e-4f);
}

TEST_F(AnimationTest, AFrameSpanningSeveralLoopsSendsEachPassInOrder) {
    // Drops the HitInt(7) that Bark sent on load.
    probe->calls.clear();
    w.Step(0.3);   // 0.3
    w.Step(0.25);  // 0.55: Hit
    // Frames are capped for fixed steps only; the clip sees the whole 2.0 s: 1.0, 1.5, 2.0, 2.5.
    anim->GetState("Bark")->speed = 4;
    // At speed 4 the clip moves from 0.55 to 2.55 s in one frame, passing 0 twice and the 0.5
    // event twice, and these must come in time order.
    w.Step(0.5);
    std::vector<std::string> names;
    // The frame tag is cut off, since four of the five calls share a frame and only their order
    // matters here.
    for (const std::string& c : probe->calls)
        names.push_back(c.substr(0, c.find('@')));
    EXPECT_EQ(names, (std::vector<std::string>{"Hit", "HitInt(7)", "Hit", "HitInt(7)", "Hit"}));
}

TEST_F(AnimationTest, PingPongPassesAnEventOnTheWayThereAndBack) {
    ASSERT_TRUE(anim->Play("Swing"));
    probe->calls.clear();
    // One round there and back takes 0.8 s, so the event at 0.1 is met again at 0.8 - 0.1 = 0.7 s.
    // Step n stands at (n - 1) * 0.05 s, so these are steps 3 and 15 of 16, or 13 and 1 frames
    // before the last.
    w.Step(0.05, 16);  // 0.8 s: there (0.1), back (0.7); then 0.9 next round
    // Started at 0 on the first frame after Play, so 0.1 s is two frames later.
    std::vector<std::string> expect = {"HitString(swish)" + at(frame() - 13),
                                       "HitString(swish)" + at(frame() - 1)};
    EXPECT_EQ(probe->calls, expect);
}

TEST_F(AnimationTest, RepeatedPlayOrCrossFadeDoesNotRestart) {
    ASSERT_TRUE(anim->Play("Walk"));
    w.Step(0.1, 3);
    EXPECT_FALSE(anim->IsPlaying("Bark"));
    AnimationState* walk = anim->GetState("Walk");
    ASSERT_NE(walk, nullptr);
    const float t = walk->time();
    // Three steps put Walk at about 0.2 s; a nonzero time is needed for a restart to be
    // noticeable.
    EXPECT_GT(t, 0.15f);
    EXPECT_TRUE(anim->Play("Walk"));
    anim->CrossFade("Walk");
    w.Step(0.1);
    EXPECT_NEAR(walk->time(), t + 0.1f, 1e-4f);
    // Fading to the clip that already plays alone must not start its weight again from 0.
    EXPECT_EQ(walk->weight(), 1.0f);
    // Stopped, it starts over.
    anim->Stop("Walk");
    EXPECT_FALSE(anim->isPlaying());
    anim->Play("Walk");
    w.Step(0.1);
    EXPECT_EQ(walk->time(), 0.0f);
}

TEST_F(AnimationTest, CrossFadeMovesWeightsAndBlendsTheCurves) {
    anim->Play("Walk");
    w.Step(0.1);  // Walk at 0: Body at z 0
    EXPECT_NEAR(body->localPosition().z, 0.0f, 1e-4f);
    // Each step moves 0.1 / 0.4 = 0.25 of the weight, so three give 0.75. If a repeated call began
    // the fade anew, Run would never get there.
    for (int i = 0; i < 3; ++i) {
        anim->CrossFade("Run", 0.4f);  // asked every frame, as a patrol does
        w.Step(0.1);
    }
    AnimationState* walk = anim->GetState("Walk");
    AnimationState* run = anim->GetState("Run");
    EXPECT_NEAR(run->weight(), 0.75f, 1e-4f);
    EXPECT_NEAR(walk->weight(), 0.25f, 1e-4f);
    // Walk at 0.3 s is (0, 0, 3); Run holds (4, 0, 0): blended by weight.
    EXPECT_NEAR(body->localPosition().x, 3.0f, 1e-3f);
    // Walk gives 0.25 * 3 = 0.75 along z, and Run gives 0.75 * 4 = 3 along x.
    EXPECT_NEAR(body->localPosition().z, 0.75f, 1e-3f);
    EXPECT_TRUE(anim->IsPlaying("Walk"));
    // The fourth quarter completes the fade, and Walk, now without weight, stops playing.
    anim->CrossFade("Run", 0.4f);
    w.Step(0.1);
    EXPECT_FALSE(anim->IsPlaying("Walk"));
    EXPECT_EQ(run->weight(), 1.0f);
    EXPECT_NEAR(body->localPosition().x, 4.0f, 1e-4f);
}

TEST_F(AnimationTest, AOnceClipEndsThenTheQueuedOnePlays) {
    anim->Play("Attack");
    anim->PlayQueued("Walk");
    probe->calls.clear();
    w.Step(0.1, 3);  // 0, 0.1, 0.2 s
    // The event passes an int to an operation taking a float: converted.
    ASSERT_FALSE(probe->calls.empty());
    // std::to_string writes a float with six decimals, hence 2.000000 for the int 2.
    EXPECT_EQ(probe->calls[0].substr(0, probe->calls[0].find('@')), "HitFloat(2.000000)");
    EXPECT_TRUE(anim->IsPlaying("Attack"));
    EXPECT_FALSE(anim->IsPlaying("Walk"));
    w.Step(0.1);  // 0.3 s: the end
    // Attack names no wrap mode and ends at its length of 0.3 s; the queued clip takes over in
    // that same frame, starting at 0.
    EXPECT_FALSE(anim->IsPlaying("Attack"));
    EXPECT_TRUE(anim->IsPlaying("Walk"));
    EXPECT_EQ(anim->GetState("Walk")->time(), 0.0f);
}

TEST_F(AnimationTest, UnknownNamesAreLoggedOnceAndChangeNothing) {
    anim->Play("Attack");
    EXPECT_FALSE(anim->Play("Jump"));
    anim->CrossFade("Jump");
    w.Step(0.1, 3);
    anim->Play("Attack");
    w.Step(0.1, 3);
    // One error is for Jump, although both Play and CrossFade asked for it, and the other is for
    // the event that names Missing.
    EXPECT_EQ(w.log().Count(LogLevel::Error), 2u) << w.errors();
    EXPECT_NE(w.errors().find("no clip named 'Jump'"), std::string::npos) << w.errors();
    EXPECT_NE(w.errors().find("no behaviour on '/Wolf' has an operation 'Missing'"), std::string::npos)
        << w.errors();
}

TEST_F(AnimationTest, AnEventThatDestroysItsObjectEndsTheFrameCleanly) {
    AnimationClip* attack = anim->GetClip("Attack");
    ASSERT_NE(attack, nullptr);
    AnimationClip vanish;
    // The clip is later played by the last part of its id, so "anim/Vanish" answers to "Vanish".
    vanish.SetId("anim/Vanish");
    vanish.length = 0.2f;
    // Neither event is given a time, so both are due together: Vanish goes first and Hit follows
    // when the object is already being destroyed.
    vanish.events = {AnimationEvent{}, AnimationEvent{}};
    vanish.events[0].functionName = "Vanish";
    vanish.events[1].functionName = "Hit";
    // Prepare runs once the fields are filled in and before the clip is handed to the component.
    ASSERT_EQ(vanish.Prepare(), "");
    anim->AddClip(&vanish);
    ASSERT_TRUE(anim->Play("Vanish"));
    w.Step(0.1);
    // From here on anim, probe and body must not be used, as their object is gone; the check goes
    // through the world and its log.
    EXPECT_EQ(w.Find("/Wolf"), nullptr);
    // A further step would bring out anything that still refers to the destroyed object.
    w.Step(0.1);
    EXPECT_EQ(w.log().Count(LogLevel::Error), 0u) << w.errors();
}

TEST_F(AnimationTest, NothingAdvancesWhileDisabledOrPaused) {
    anim->Play("Walk");
    w.Step(0.1, 2);
    AnimationState* walk = anim->GetState("Walk");
    const float t = walk->time();
    anim->SetEnabled(false);
    w.Step(0.1, 3);
    // Exact equality is meant: a disabled component must not add even a small amount.
    EXPECT_EQ(walk->time(), t);
    anim->SetEnabled(true);
    w.world().time().SetTimeScale(0);
    // The first of these steps may still advance the clip, so the reference time is taken after
    // them, not before.
    w.Step(0.1, 2);  // the new scale applies from the next frame
    const float paused = walk->time();
    w.Step(0.1, 3);
    EXPECT_EQ(walk->time(), paused);
}

// An event can pass several arguments; a list that does not fit is reported once and skipped.
TEST_F(AnimationTest, EventsPassSeveralArguments) {
    AnimationClip pair;
    pair.SetId("anim/Pair");
    pair.length = 0.2f;
    pair.events = {AnimationEvent{}, AnimationEvent{}};
    pair.events[0].functionName = "HitPair";
    pair.events[0].arguments.resize(2);
    pair.events[0].arguments[0].argument = BindingArgument::Int;
    pair.events[0].arguments[0].intValue = 3;
    pair.events[0].arguments[1].argument = BindingArgument::String;
    pair.events[0].arguments[1].stringValue = "claws";
    // The second event starts as a copy and then loses its string, which leaves one int for an
    // operation that takes two arguments.
    pair.events[1] = pair.events[0];
    pair.events[1].time = 0.1f;
    pair.events[1].arguments.pop_back();
    ASSERT_EQ(pair.Prepare(), "");
    anim->AddClip(&pair);
    probe->calls.clear();
    ASSERT_TRUE(anim->Play("Pair"));
    // Four steps stand at 0, 0.05, 0.1 and 0.15 s, so both events are reached; only the complete
    // one gets to the probe.
    w.Step(0.05, 4);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"HitPair(3,claws)" + at(2)}));
    EXPECT_TRUE(w.log().Contains("animation event 'HitPair' of clip 'Pair' on '/Wolf' passes (Int), but "
                                 "AnimProbe.HitPair takes (int, string): change the event's argument"))
        << w.errors();
}

}  // namespace
}  // namespace ff
