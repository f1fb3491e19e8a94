/*
 * Drives tweens in a headless world frame by frame and checks what they write, when they call back
 * and how they end. A typical test makes tweens between frames, calls w.Step with a fixed frame
 * length and compares the target's value and the trace, whose entries carry frame numbers, so a
 * callback one frame early or late fails. A tween made between frames counts the whole next frame,
 * while one made inside a frame starts there with no time elapsed; the expected frame numbers rest
 * on this.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addons/tween/TweenSystem.h"
#include "addons/tween/Tweens.h"
#include "engine/core/Services.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "tests/support/HeadlessWorld.h"

namespace ff {
namespace {

// A world with one object "Box" and a trace of callbacks stamped with the frame they came in.
class TweenTest : public ::testing::Test {
protected:
    // The order matters: the world must exist before it can make the box, and t refers to a
    // transform that lives only as long as the box.
    HeadlessWorld w{{.loadLibraries = false}};
    GameObject* box = w.world().CreateGameObject("Box");
    Transform& t = box->transform();
    std::vector<std::string> trace;

    // Returns a callback that reads the frame count when it runs, not when it is made. It holds
    // its own copy of the text but points at the fixture, so it must not run after the fixture is
    // gone.
    std::function<void()> Note(const std::string& what) {
        return [this, what] { trace.push_back(what + "@" + std::to_string(Time::frameCount())); };
    }
    TweenSystem& system() { return w.world().GetSystem<TweenSystem>(); }
};

TEST_F(TweenTest, EndsExactlyOnTheFrameThatCrossesItsDurationWithCallbacksOnceInOrder) {
    int updates = 0;
    Tween h = Tweens::MoveLocal(t, {3, 6, 9}, 1.0f)
                  .SetEase(Ease::InOutBounce)
                  .WhenStarted(Note("start"))
                  .WhenUpdated([&] { ++updates; })
                  .WhenCompleted(Note("done"));
    // Nine frames reach 0.9 s, one short of the end, so the tween must still be playing and away
    // from its end value.
    w.Step(0.1, 9);
    EXPECT_NE(t.localPosition(), (Vector3{3, 6, 9}));
    EXPECT_TRUE(h.isPlaying());
    w.Step(0.1);  // 1.0 s exactly
    EXPECT_EQ(t.localPosition(), (Vector3{3, 6, 9}));
    EXPECT_FALSE(h.isActive());
    // Extra frames show that a finished tween neither completes again nor counts further updates.
    w.Step(0.1, 5);
    EXPECT_EQ(trace, (std::vector<std::string>{"start@1", "done@10"}));
    // One update per frame from 1 to 10: both the frame that starts the tween and the frame that
    // ends it count.
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(system().activeCount(), 0u);
}

// Dereferences without a check, so the object must already hold a Camera. The loop over the cases
// adds one, and an Image, before any case runs.
Camera& CameraOf(GameObject& go) {
    return *go.GetComponent<Camera>();
}
Image& ImageOf(GameObject& go) {
    return *go.GetComponent<Image>();
}
// Flattens a vector so that vectors, colours and single numbers go through the same comparison.
std::vector<float> Floats(const Vector3& v) {
    return {v.x, v.y, v.z};
}

TEST_F(TweenTest, EachKindReachesItsMidpointAndItsEndValue) {
    // Each case on a fresh object under a moved parent (so world and local moves differ),
    // scaled 2, with a camera at 60 degrees / size 5 and an image of colour (1, 0.5, 0, 1).
    float plain = 1;
    // The Float and Vector cases capture these two by reference and write them through their
    // setters. Each belongs to one case only, so neither is reset between cases.
    Vector3 vec{0, 0, 0};
    using Make = std::function<Tween(GameObject&)>;
    using Read = std::function<std::vector<float>(GameObject&)>;
    // mid is what read must give after half of the one-second tween, and end what it must give
    // after all of it. make returns the handle so that the loop can set the ease.
    struct Case {
        const char* name;
        Make make;
        Read read;
        std::vector<float> mid, end;
    };
    const std::vector<Case> cases = {
        {"Move (world)",
         [](GameObject& g) {
             // The parent stands at x = 10, so the world position goes from 10 to 14 and passes 12
             // halfway.
             return Tweens::Move(g.transform(), {14, 2, 0}, 1);
         },
         [](GameObject& g) { return Floats(g.transform().position()); },
         {12, 1, 0},
         {14, 2, 0}},
        {"MoveLocal",
         [](GameObject& g) {
             // The local position starts from 0 whatever the parent does, so halfway to 4 is 2.
             return Tweens::MoveLocal(g.transform(), {4, 2, 0}, 1);
         },
         [](GameObject& g) { return Floats(g.transform().localPosition()); },
         {2, 1, 0},
         {4, 2, 0}},
        {"Scale",
         [](GameObject& g) {
             // Every axis has its own course from the starting scale of 2: up to 4, down to 0 and
             // staying at 2, hence (3, 1, 2) halfway.
             return Tweens::Scale(g.transform(), Vector3{4, 0, 2}, 1);
         },
         [](GameObject& g) { return Floats(g.transform().localScale()); },
         {3, 1, 2},
         {4, 0, 2}},
        {"Scale uniform",
         [](GameObject& g) { return Tweens::Scale(g.transform(), 0.0f, 1); },
         [](GameObject& g) { return Floats(g.transform().localScale()); },
         {1, 1, 1},
         {0, 0, 0}},
        {"ScaleY",
         [](GameObject& g) { return Tweens::ScaleY(g.transform(), 0, 1); },
         [](GameObject& g) { return Floats(g.transform().localScale()); },
         {2, 1, 2},
         {2, 0, 2}},
        {"FieldOfView",
         [](GameObject& g) { return Tweens::FieldOfView(CameraOf(g), 40, 1); },
         [](GameObject& g) { return std::vector<float>{CameraOf(g).fieldOfView}; },
         {50},
         {40}},
        {"OrthographicSize",
         [](GameObject& g) { return Tweens::OrthographicSize(CameraOf(g), 6.35f, 1); },
         [](GameObject& g) { return std::vector<float>{CameraOf(g).orthographicSize}; },
         {5.675f},
         {6.35f}},
        {"Fade",
         [](GameObject& g) { return Tweens::Fade(ImageOf(g), 0, 1); },
         [](GameObject& g) {
             // All four channels are read so that a fade which disturbs the colour fails too, not
             // only one with a wrong alpha.
             const Color& c = ImageOf(g).color;
             return std::vector<float>{c.r, c.g, c.b, c.a};
         },
         {1, 0.5f, 0, 0.5f},
         {1, 0.5f, 0, 0}},
        {"Fill",
         [](GameObject& g) { return Tweens::Fill(ImageOf(g), 0.2f, 1); },
         [](GameObject& g) { return std::vector<float>{ImageOf(g).fillAmount}; },
         {0.6f},
         {0.2f}},
        {"Float",
         [&](GameObject& g) {
             return Tweens::Float(
                 g, [&] { return plain; }, [&](float v) { plain = v; }, 3, 1);
         },
         [&](GameObject&) { return std::vector<float>{plain}; },
         {2},
         {3}},
        {"Vector",
         [&](GameObject& g) {
             return Tweens::Vector(
                 g, [&] { return vec; }, [&](const Vector3& v) { vec = v; }, {2, -2, 8}, 1);
         },
         [&](GameObject&) { return Floats(vec); },
         {1, -1, 4},
         {2, -2, 8}},
    };
    GameObject* parent = w.world().CreateGameObject("Parent");
    parent->transform().SetPosition({10, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = w.world().CreateGameObject(c.name, &parent->transform());
        go->transform().SetLocalScale({2, 2, 2});
        go->AddComponent<Camera>();
        go->AddComponent<Image>()->color = {1, 0.5f, 0, 1};
        // With a linear ease the halfway value is the plain mean of start and end, for example 60
        // and 40 degrees give 50.
        c.make(*go).SetEase(Ease::Linear);
        w.Step(0.25, 2);
        std::vector<float> mid = c.read(*go);
        // Stops here if the sizes differ, since the loop below indexes both lists with the same i.
        ASSERT_EQ(mid.size(), c.mid.size());
        for (std::size_t i = 0; i < mid.size(); ++i)
            EXPECT_NEAR(mid[i], c.mid[i], 1e-5f) << "component " << i;
        w.Step(0.25, 2);
        // The end value is compared exactly, unlike the middle one: a finished tween must land on
        // it without rounding.
        EXPECT_EQ(c.read(*go), c.end);
    }
}

TEST_F(TweenTest, TheDefaultEaseShapesTheCurve) {
    Tweens::MoveLocal(t, {1, 0, 0}, 1);
    w.Step(0.5);
    // The default ease is OutQuad, whose value at 0.5 is 0.75, so x should be about 0.75 here.
    EXPECT_NEAR(t.localPosition().x, easing::Evaluate(kDefaultEase, 0.5f), 1e-6f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndForever) {
    // At 1.5 s both modes give x = 2, Restart on its way up for the second time and Yoyo on its
    // way back from 4. The final value tells them apart: two yoyo plays end at 0, three at 4.
    struct Case {
        const char* name;
        int loops;
        LoopMode mode;
        float at1_5;    // x after 1.5 s, 1 s per play, linear, 0 -> 4
        float finalX;   // once over
        int doneFrame;  // 0: never completes
    };
    const Case cases[] = {
        {"restart x3", 3, LoopMode::Restart, 2, 4, 30},
        {"yoyo x2", 2, LoopMode::Yoyo, 2, 0, 20},
        {"yoyo x3", 3, LoopMode::Yoyo, 2, 4, 30},
        {"for ever", Tween::kForever, LoopMode::Restart, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        // A tween takes its start value from the transform, so without this reset a case would
        // begin where the last one ended.
        t.SetLocalPosition({});
        // All cases share one world whose frame count keeps rising, so completion frames are
        // measured from here.
        const int startFrame = Time::frameCount();
        Tween h =
            Tweens::MoveLocal(t, {4, 0, 0}, 1).SetEase(Ease::Linear).Loop(c.loops, c.mode).WhenCompleted([&] {
                trace.push_back(std::to_string(Time::frameCount() - startFrame));
            });
        w.Step(0.1, 15);
        EXPECT_NEAR(t.localPosition().x, c.at1_5, 1e-5f);
        // Together with the first 15 frames this makes 6 s, twice the length of the longest finite
        // case.
        w.Step(0.1, 45);
        if (c.doneFrame == 0) {
            EXPECT_TRUE(h.isActive());
            EXPECT_TRUE(trace.empty());
            h.Finish();  // lands on the forward end
            EXPECT_EQ(t.localPosition().x, 4);
            EXPECT_EQ(trace.size(), 1u);
        } else {
            EXPECT_EQ(t.localPosition().x, c.finalX);
            EXPECT_EQ(trace, std::vector<std::string>{std::to_string(c.doneFrame)});
        }
    }
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsTakenWhenItStarts) {
    Tween h = Tweens::ScaleX(t, 5, 1).SetEase(Ease::Linear).SetDelay(0.5f).WhenStarted(Note("start"));
    // 0.4 s is still inside the delay: the tween is active, since it holds its place, but not yet
    // playing.
    w.Step(0.1, 4);
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(h.isPlaying());
    EXPECT_TRUE(h.isActive());
    t.SetLocalScale({3, 1, 1});  // changed while it waits: the tween starts from here
    w.Step(0.1);                 // 0.5 s: starts, at its start value
    EXPECT_EQ(trace, std::vector<std::string>{"start@5"});
    EXPECT_EQ(t.localScale().x, 3);
    // Half of the way from 3 to 5 is 4. Had the start value been taken when the tween was made,
    // from a scale of 1, x would be 3 here.
    w.Step(0.1, 5);
    EXPECT_NEAR(t.localScale().x, 4, 1e-5f);
    w.Step(0.1, 5);
    EXPECT_EQ(t.localScale().x, 5);
}

TEST_F(TweenTest, CancelAndFinishOnHandlesAndOnEveryTweenOfATarget) {
    // A handle: cancel leaves the value where it is and calls nothing.
    Tween a = Tweens::MoveLocal(t, {10, 0, 0}, 1).SetEase(Ease::Linear).WhenCompleted(Note("a"));
    w.Step(0.5);
    a.Cancel();
    // Longer than the time the tween had left, so a cancelled tween that kept running would move x
    // on from 5.
    w.Step(1.0);
    EXPECT_NEAR(t.localPosition().x, 5, 1e-5f);
    EXPECT_FALSE(a.isActive());
    a.Finish();  // stale: nothing
    // Setters on an ended handle can still be chained but do nothing; the late callback never
    // reaches the trace.
    a.SetEase(Ease::InBack).WhenCompleted(Note("late"));
    EXPECT_TRUE(trace.empty());

    // Finish before it ever updated: start, end value, complete, in that order and once.
    Tween b = Tweens::ScaleZ(t, 7, 1).WhenStarted(Note("b start")).WhenCompleted(Note("b done"));
    // Finish works at once, without waiting for a step. Both callbacks therefore carry frame 2,
    // the last frame stepped so far.
    b.Finish();
    b.Finish();
    EXPECT_EQ(t.localScale().z, 7);
    EXPECT_EQ(trace, (std::vector<std::string>{"b start@2", "b done@2"}));

    // Every tween on the object: its transform's and its camera's, not another object's.
    auto* cam = box->AddComponent<Camera>();
    GameObject* other = w.world().CreateGameObject("Other");
    trace.clear();
    Tweens::Move(t, {1, 1, 1}, 1).WhenCompleted(Note("move"));
    Tweens::FieldOfView(*cam, 30, 1).WhenCompleted(Note("fov"));
    Tween keep = Tweens::Scale(other->transform(), 3.0f, 1);
    w.Step(0.1);
    EXPECT_TRUE(Tweens::IsTweening(*box));
    // The count covers the two running tweens of the box. The ones that ended earlier and the
    // tween on the other object are not in it.
    EXPECT_EQ(Tweens::FinishAll(*box), 2);
    EXPECT_EQ(t.position(), (Vector3{1, 1, 1}));
    EXPECT_EQ(cam->fieldOfView, 30);
    EXPECT_EQ(trace, (std::vector<std::string>{"move@3", "fov@3"}));
    EXPECT_FALSE(Tweens::IsTweening(*box));
    EXPECT_TRUE(keep.isActive());

    Tweens::ScaleY(t, 0, 1).WhenCompleted(Note("cancelled"));
    Tweens::ScaleX(t, 0, 1).WhenCompleted(Note("cancelled"));
    // Given a component, CancelAll ends the same tweens as it does for the object, and the return
    // value says how many.
    EXPECT_EQ(Tweens::CancelAll(t), 2);
    w.Step(2.0);
    EXPECT_EQ(trace.size(), 2u);
    EXPECT_EQ(system().activeCount(), 0u);  // `keep` is done too by now
}

TEST_F(TweenTest, ADestroyedTargetOrOwnerEndsTheTweenQuietly) {
    GameObject* owner = w.world().CreateGameObject("Owner");
    GameObject* third = w.world().CreateGameObject("Third");
    Tween onTarget =
        Tweens::MoveLocal(t, {1, 0, 0}, 1).WhenUpdated(Note("update")).WhenCompleted(Note("done"));
    // The scaled object itself survives this test; only the linked owner goes, and that alone must
    // end the tween.
    Tween linked = Tweens::Scale(third->transform(), 2.0f, 1).LinkTo(*owner).WhenCompleted(Note("linked"));
    w.Step(0.1);
    // Drops the update noted in the first frame, so anything found later came after the objects
    // were destroyed.
    trace.clear();
    w.world().Destroy(box);
    w.world().Destroy(owner);
    w.Step(0.1);  // destroyed this frame: already no write and no callback
    EXPECT_TRUE(trace.empty());
    w.Step(0.1, 20);
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(onTarget.isActive());
    EXPECT_FALSE(linked.isActive());
    onTarget.SetDelay(1).Finish();  // safe on a handle whose target is freed
    // The tween stopped on its way, so the surviving object never got the full scale.
    EXPECT_LT(third->transform().localScale().x, 2.0f);
    EXPECT_EQ(system().activeCount(), 0u);
}

TEST_F(TweenTest, RealTimeRunsWhileTheGameIsPaused) {
    GameObject* other = w.world().CreateGameObject("Other");
    Tween scaled = Tweens::MoveLocal(t, {1, 0, 0}, 1);
    Tweens::MoveLocal(other->transform(), {1, 0, 0}, 1).UseRealTime().WhenCompleted(Note("real"));
    // At scale 0 each frame adds no game time: the first tween stays playing at x = 0 while the
    // real-time one finishes in ten frames.
    w.world().time().SetTimeScale(0);
    w.Step(0.1, 10);
    EXPECT_EQ(t.localPosition().x, 0);
    EXPECT_TRUE(scaled.isPlaying());
    EXPECT_EQ(other->transform().localPosition().x, 1);
    EXPECT_EQ(trace, std::vector<std::string>{"real@10"});
    w.world().time().SetTimeScale(0.5f);
    // 19 frames at half speed add 0.95 s of game time, just short of the end.
    w.Step(0.1, 19);
    EXPECT_TRUE(scaled.isActive());
    w.Step(0.1);  // 20 frames of 0.05 s of game time
    EXPECT_FALSE(scaled.isActive());
    EXPECT_EQ(t.localPosition().x, 1);
}

TEST_F(TweenTest, PunchSwingsAboutTheStartAndEndsExactlyOnIt) {
    struct Case {
        float elasticity;
        int loops;
    };
    for (Case c : {Case{1.0f, 1}, Case{0.0f, 1}, Case{0.75f, 3}}) {
        SCOPED_TRACE("elasticity " + std::to_string(c.elasticity) + ", loops " + std::to_string(c.loops));
        const Vector3 start{1.5f, 2, 1};
        t.SetLocalScale(start);
        Tweens::PunchScale(t, {0.5f, 0, 0}, 2, 2, c.elasticity).Loop(c.loops);
        float lowest = start.x, highest = start.x;
        // 100 frames of 0.02 s make the 2 s of one play, so the loop ends on the frame that
        // completes the last one.
        for (int i = 0; i < 100 * c.loops; ++i) {
            w.Step(0.02);
            lowest = std::min(lowest, t.localScale().x);
            highest = std::max(highest, t.localScale().x);
            // The punch has no y part, so y must stay exactly 2 in every frame, not only at the
            // end.
            EXPECT_EQ(t.localScale().y, 2);
        }
        EXPECT_EQ(t.localScale(), start);
        EXPECT_GT(highest, start.x + 0.2f);
        EXPECT_LE(highest, start.x + 0.5f);
        if (c.elasticity == 0)
            EXPECT_EQ(lowest, start.x);
        else
            EXPECT_LT(lowest, start.x - 0.1f * c.elasticity);
        EXPECT_EQ(system().activeCount(), 0u);
    }
}

// Starts a fade-like chain from Update, the way level code does: the second tween is made by
// the first one's completion and starts in the same frame's tween phase.
class ChainProbe : public Behaviour {
public:
    // Must be set before go is, because Note writes through it without a check.
    std::vector<std::string>* trace = nullptr;
    bool go = false;
    void Update() override {
        if (!go) return;
        // Cleared before the chain is made, so setting go once starts one chain and not one per
        // frame.
        go = false;
        Note("made");
        Tweens::ScaleX(transform(), 0, 1).WhenStarted([this] { Note("first start"); }).WhenCompleted([this] {
            Note("first done");
            Tweens::ScaleX(transform(), 1, 1)
                .WhenStarted([this] { Note("second start"); })
                .WhenCompleted([this] { Note("second done"); });
        });
    }
    void Note(const std::string& what) { trace->push_back(what + "@" + std::to_string(Time::frameCount())); }
};

TEST_F(TweenTest, TweensMadeDuringAFrameStartAtItsTimeAndChainWithoutAGap) {
    auto* probe = box->AddComponent<ChainProbe>();
    probe->trace = &trace;
    w.Step(0.1, 2);
    probe->go = true;  // made on frame 3, at 0.3 s
    w.Step(0.1, 30);
    // Update runs before the tween phase, so the first tween starts on frame 3 with no time
    // elapsed and takes ten more frames, to 13. The second is made in that completion, starts on
    // the same frame and ends ten frames later, on 23.
    EXPECT_EQ(trace, (std::vector<std::string>{"made@3", "first start@3", "first done@13", "second start@13",
                                               "second done@23"}));
    EXPECT_EQ(t.localScale().x, 1);
}

// A screen fade in the way level code writes it: out to opaque, then back, with a routine
// started when the second fade starts. Routines run before tweens in a frame, so the routine
// started from the tween phase at 1.0 s resumes on the frame that reaches 1.1 s.
class FadeProbe : public Behaviour {
public:
    Image* fader = nullptr;
    std::vector<std::string> seen;
    // Needs fader to be set. The second fade is made only when the first completes, so its start
    // value is the opaque alpha the first one left.
    void Advance() {
        Tweens::Fade(*fader, 1, 1).WhenCompleted([this] {
            Tweens::Fade(*fader, 0, 1).WhenStarted([this] { StartCoroutine(Swap()); }).WhenCompleted([this] {
                seen.push_back("clear@" + std::to_string(Time::frameCount()));
            });
        });
    }
    Routine Swap() {
        co_await Wait(0.1);
        seen.push_back("swap@" + std::to_string(Time::frameCount()) + " alpha " +
                       std::to_string(fader->color.a));
    }
};

TEST_F(TweenTest, AFadeChainMeetsRoutinesInFrameOrder) {
    auto* probe = box->AddComponent<FadeProbe>();
    probe->fader = box->AddComponent<Image>();
    // Starts transparent so that the first fade has a way to go.
    probe->fader->color = {0, 0, 0, 0};
    probe->Advance();
    w.Step(0.1, 10);
    // The second fade has already started on this frame, but with no time elapsed, so the alpha is
    // still that of the first fade's end.
    EXPECT_EQ(probe->fader->color.a, 1);  // opaque at 1 s exactly
    w.Step(0.1, 10);
    EXPECT_EQ(probe->fader->color.a, 0);
    // At frame 11 the routine runs before the tween phase writes that frame's alpha: the
    // screen still shows frame 10's opaque value as the task swaps.
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"swap@11 alpha 1.000000", "clear@20"}));
}

TEST_F(TweenTest, BadInputIsLoggedAndNeverCrashes) {
    // Refused as it is made: the handle is inactive from the start, and its completion must never
    // be noted.
    Tween nan = Tweens::MoveLocal(t, {std::nanf(""), 0, 0}, 1).WhenCompleted(Note("nan"));
    EXPECT_FALSE(nan.isActive());
    EXPECT_TRUE(w.log().Contains("not a number"));

    Tweens::ScaleY(t, 3, -2).WhenCompleted(Note("negative"));
    EXPECT_TRUE(w.log().Contains("taken as 0"));
    Tweens::Float(
        *box, [] { return 0.0f; }, nullptr, 1, 1);  // no setter: refused
    // The setter works for the first half and then throws. The tween must end there without
    // completing, and the error goes to the log.
    Tween throwing = Tweens::Float(
                         *box, [] { return 0.0f; },
                         [](float v) {
                             if (v > 0.5f) throw std::runtime_error("setter broke");
                         },
                         1, 1)
                         .SetEase(Ease::Linear)
                         .WhenCompleted(Note("throwing"));
    // An int is not a std::exception and carries no message, which is why the log line below says
    // "unknown exception".
    Tween odd = Tweens::Vector(
        *box, []() -> Vector3 { throw 42; }, [](const Vector3&) {}, {1, 1, 1}, 1);
    // Unlike a bad target value, a bad delay does not refuse the tween: z still reaches 2, and the
    // throw from its completion is only logged.
    Tweens::ScaleZ(t, 2, 1).SetDelay(std::nanf("")).WhenCompleted([] {
        throw std::runtime_error("callback broke");
    });
    w.Step(0.1);
    EXPECT_EQ(t.localScale().y, 3);  // zero length: done on its first update
    w.Step(0.1, 10);
    // Only the zero-length tween completed with a note; the refused one and the one with the
    // failing setter left none.
    EXPECT_EQ(trace, std::vector<std::string>{"negative@1"});
    EXPECT_FALSE(throwing.isActive());
    EXPECT_TRUE(w.log().Contains("setter broke"));
    EXPECT_TRUE(w.log().Contains("callback broke"));
    EXPECT_TRUE(w.log().Contains("the getter of a tween of '/Box' failed, tween ended: unknown exception"));
    EXPECT_FALSE(odd.isActive());
    EXPECT_EQ(t.localScale().z, 2);
    EXPECT_EQ(system().activeCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayMakeAndEndTweensWhileTheyRun) {
    // Each of these moves or grows the tween arrays, or ends a tween, from inside the pass;
    // run under the sanitizer this is what catches a stale reference.
    std::vector<GameObject*> many;
    many.reserve(300);
    for (int i = 0; i < 300; ++i)
        many.push_back(w.world().CreateGameObject("m"));
    Tween self;
    int updates = 0;
    self = Tweens::MoveLocal(t, {1, 0, 0}, 1)
               .WhenStarted([&] {
                   // Adds 300 tweens in the middle of the pass, on frame 1. With a length of 0.5 s
                   // they complete five frames later, on frame 6.
                   for (GameObject* m : many)
                       Tweens::ScaleX(m->transform(), 2, 0.5f).WhenCompleted(Note("many"));
               })
               .WhenUpdated([&] {
                   if (++updates == 3) self.Cancel();
               })
               .WhenCompleted(Note("never"));
    float got = 0;
    Tweens::Float(
        *box,
        [&] {
            // Adds 250 more while the system is reading a start value. The exact count at the end
            // also shows that the getter ran only once.
            for (int i = 0; i < 250; ++i)
                Tweens::Float(
                    *box, [] { return 0.0f; }, [](float) {}, 1, 0.1f)
                    .WhenStarted(Note("from getter"));
            return 0.0f;
        },
        [&](float v) {
            got = v;
            // Cancels the tween made for the first object by the start callback above, which is
            // why 299 and not 300 of them complete.
            Tweens::CancelAll(*many[0]);
        },
        1, 0.2f);
    Tweens::ScaleZ(t, 3, 0.3f).WhenCompleted([&] {
        Note("z")();
        // On frame 3 the x move has just cancelled itself, and the tweens of 0.1 s and 0.2 s ended
        // by frame 2. The z tween running this callback does not count itself either.
        EXPECT_EQ(Tweens::FinishAll(*box), 0);  // the x move was cancelled; nothing else is left
    });
    w.Step(0.1, 10);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "many@6"),
              299);  // made at 0.1 s; the first one was cancelled
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "from getter@1"), 250);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "z@3"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "never@3"), 0);
    EXPECT_EQ(system().activeCount(), 0u);
}

TEST(TweenHandles, OutliveTheirWorld) {
    Tween h;
    {
        HeadlessWorld w{{.loadLibraries = false}};
        h = Tweens::Scale(w.world().CreateGameObject("Box")->transform(), 2.0f, 1);
        EXPECT_TRUE(h.isActive());
    }
    // Made after the first world is gone, so that the stale handle faces a live system with a
    // tween in it.
    HeadlessWorld next{{.loadLibraries = false}};  // may reuse the old system's address
    Tween fresh = Tweens::Scale(next.world().CreateGameObject("Box")->transform(), 2.0f, 1);
    EXPECT_FALSE(h.isActive());
    // None of these calls may touch the new tween: a stale handle mistaken for it would cancel it,
    // and the next check would fail.
    h.SetEase(Ease::InBack).Loop(3).Cancel();
    EXPECT_TRUE(fresh.isActive());
    EXPECT_FALSE(Tween().isActive());
}

}  // namespace
}  // namespace ff
