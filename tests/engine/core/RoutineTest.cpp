/*
 * Runs coroutines and timed calls of one behaviour in a test world whose frames are stepped by
 * hand, and checks on which frame each of them goes on or stops. The Waiter routines append to the
 * shared Trace() list, mostly with the frame count, so one comparison shows both order and timing.
 * A typical test starts its routines at t=0, steps frames of a fixed length and then compares the
 * trace. Where a routine must be gone, the scheduler's liveTasks() shows that it was dropped and
 * is not merely silent. The comparisons of the whole trace count on it being empty when a test
 * begins.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"

namespace ff {
namespace {

using test::Trace;

// Apart from "begin" in Scaled, the routines write to the trace only after a co_await, so an entry
// stands for a resume and its number for the frame of that resume.
class Waiter : public Behaviour {
public:
    Routine Scaled(double s) {
        // Written ahead of the first wait, so it tells a routine that was started from one that
        // never ran at all.
        Trace().push_back("begin");
        co_await Wait(s);
        Trace().push_back("scaled@" + std::to_string(Time::frameCount()));
    }
    Routine Real(double s) {
        co_await WaitRealtime(s);
        Trace().push_back("real@" + std::to_string(Time::frameCount()));
    }
    Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame();
            Trace().push_back("frame@" + std::to_string(Time::frameCount()));
        }
    }
    Routine Inner() {
        co_await Wait(0.1);
        Trace().push_back("inner");
        // Thrown after a wait, so the exception comes out while the scheduler resumes the routine
        // and not inside StartCoroutine.
        throw std::runtime_error("inner failed");
    }
    Routine Outer() {
        co_await Inner();
        // Shows up in the trace only if the exception from Inner did not pass through the co_await
        // into this routine.
        Trace().push_back("never");
    }
    Routine Nested() {
        co_await Sub();
        Trace().push_back("after sub@" + std::to_string(Time::frameCount()));
    }
    Routine CallOther(Waiter* other) {
        co_await other->Sub();  // the other's code runs inside this routine
        Trace().push_back("after other");
    }
    Routine Sub() {
        co_await Wait(0.2);
        Trace().push_back("sub@" + std::to_string(Time::frameCount()));
    }
    // The tag is taken by value on purpose: the coroutine keeps its own copy over the wait. With a
    // reference, a call such as Tagged(1.0, "h") would leave it pointing at a temporary string
    // that is gone by the time of the resume.
    Routine Tagged(double s, std::string tag) {
        co_await Wait(s);
        Trace().push_back(tag + "@" + std::to_string(Time::frameCount()));
    }
    int ticks = 0;
    void Tick() { ++ticks; }
};

TEST(Routines, RunToFirstWaitInsideTheStartingCall) {
    test::CoreWorld w;
    auto* b = w.world.CreateGameObject("W")->AddComponent<Waiter>();
    b->StartCoroutine(b->Scaled(0.3));
    // No frame has been stepped, so the entry can only have been written during StartCoroutine
    // itself.
    EXPECT_EQ(Trace(), std::vector<std::string>{"begin"});
}

TEST(Routines, ScaledWaitEndsOnTheFrameThatCrossesIt) {
    test::CoreWorld w;
    auto* b = w.world.CreateGameObject("W")->AddComponent<Waiter>();
    b->StartCoroutine(b->Scaled(0.3));  // at t=0; frames of 0.1 s reach 0.3 on frame 3
    w.Step(0.1, 5);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"begin", "scaled@3"}));
}

// Short and long waits are kept apart (the long ones touched only as their time comes near):
// each still ends on the frame that crosses it, equal ends in the order they were started, and
// a long wait whose object went never resumes.
TEST(Routines, WaitsOfAllLengthsEndOnTheirFramesInOrder) {
    test::CoreWorld w;
    auto* b = w.world.CreateGameObject("W")->AddComponent<Waiter>();
    GameObject* goner = w.world.CreateGameObject("Goner");
    auto* g = goner->AddComponent<Waiter>();
    // Frames of 0.25 s: a wait of s seconds ends on frame ceil(s / 0.25).
    const std::vector<std::pair<double, std::string>> waits = {
        {5.0, "a"}, {0.5, "b"}, {2.6, "c"}, {5.0, "d"}, {0.5, "e"}, {1.3, "f"}, {30.0, "g"}};
    // Started in an order that differs from the order of their ends. For example 2.6 / 0.25 = 10.4
    // gives frame 11 for "c" and 1.3 / 0.25 = 5.2 gives frame 6 for "f". The pairs "b", "e" and
    // "a", "d" have equal ends and must keep their starting order.
    for (const auto& [s, tag] : waits)
        b->StartCoroutine(b->Tagged(s, tag));
    // Would end on frame 24, the same as "i" below, so a resume after the destruction would show
    // up in the list.
    g->StartCoroutine(g->Tagged(6.0, "gone"));
    w.Step(0.25, 8);
    Destroy(goner);
    b->StartCoroutine(b->Tagged(1.0, "h"));  // from t = 2: ends at 3, frame 12
    b->StartCoroutine(b->Tagged(4.0, "i"));  // ends at 6, frame 24
    // Goes on to frame 128, past the longest wait: 30 / 0.25 = 120.
    w.Step(0.25, 120);
    EXPECT_EQ(Trace(),
              (std::vector<std::string>{"b@2", "e@2", "f@6", "c@11", "h@12", "a@20", "d@20", "i@24", "g@120"}));
    // Also covers the wait of the destroyed object: it has left the scheduler and does not linger
    // until its time.
    EXPECT_EQ(w.world.scheduler().liveTasks(), 0u);
}

TEST(Routines, ScaledWaitsFollowTheTimeScaleAndStandStillAtZero) {
    test::CoreWorld w;
    auto* b = w.world.CreateGameObject("W")->AddComponent<Waiter>();
    b->StartCoroutine(b->Scaled(0.3));
    b->StartCoroutine(b->Real(0.3));
    // Set after both waits have begun: a scaled wait follows the scale of the frames it lives
    // through, not the one in force when it started.
    w.world.time().SetTimeScale(0);
    w.Step(0.1, 10);  // frames 1..10: scaled time stands still
    EXPECT_EQ(Trace(), (std::vector<std::string>{"begin", "real@3"}));
    w.world.time().SetTimeScale(0.5f);
    w.Step(0.1, 6);  // 0.05 of game time per frame: 0.3 is crossed on frame 16
    EXPECT_EQ(Trace().back(), "scaled@16");
}

TEST(Routines, NextFrameResumesOncePerFrame) {
    test::CoreWorld w;
    auto* b = w.world.CreateGameObject("W")->AddComponent<Waiter>();
    b->StartCoroutine(b->Frames());
    w.world.time().SetTimeScale(0);  // next-frame waits do not depend on game time
    // One frame more than the loop has waits, so a resume too many would add a fourth entry.
    w.Step(0.1, 4);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"frame@1", "frame@2", "frame@3"}));
}

TEST(Routines, SubRoutineRunsToItsEndThenTheCallerGoesOn) {
    test::CoreWorld w;
    auto* b = w.world.CreateGameObject("W")->AddComponent<Waiter>();
    b->StartCoroutine(b->Nested());
    w.Step(0.1, 3);
    // Both entries carry frame 2: the caller goes on in the same frame in which the sub-routine
    // ends, without waiting for the next.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"sub@2", "after sub@2"}));
}

TEST(Routines, AnExceptionEndsOnlyThatRoutineAndIsLogged) {
    test::CoreWorld w;
    auto* b = w.world.CreateGameObject("W")->AddComponent<Waiter>();
    b->StartCoroutine(b->Outer());
    // A second routine on the same behaviour, which must outlive the failure of the first one.
    b->StartCoroutine(b->Scaled(0.2));
    w.Step(0.1, 3);
    // "begin" stands first because Scaled writes it while being started, whereas "inner" has to
    // wait for frame 1.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"begin", "inner", "scaled@2"}));
    // The entry names the class, the path of the object and the text of the exception, though the
    // exception left Inner and passed through Outer.
    EXPECT_TRUE(w.log.Contains("a routine of Waiter on '/W': inner failed"));
    EXPECT_EQ(w.world.scheduler().liveTasks(), 0u);
}

TEST(Routines, DeactivationAndDestructionEndRoutinesAndTimedCalls) {
    test::CoreWorld w;
    GameObject* parent = w.world.CreateGameObject("P");
    auto* b = w.world.CreateGameObject("W", &parent->transform())->AddComponent<Waiter>();
    b->StartCoroutine(b->Scaled(0.2));
    // Would tick on each of the five frames stepped below if the deactivation had left it in
    // place.
    b->InvokeRepeating(&Waiter::Tick, 0.1, 0.1);
    EXPECT_TRUE(b->IsInvoking());
    parent->SetActive(false);  // the parent's deactivation reaches the child
    // Checked before any step: the tasks are dropped within SetActive, not at the next frame.
    EXPECT_EQ(w.world.scheduler().liveTasks(), 0u);
    EXPECT_FALSE(b->IsInvoking());
    // Activating again brings nothing back. It is needed for the second half too, since starting a
    // routine on an inactive object is refused.
    parent->SetActive(true);
    w.Step(0.1, 5);
    EXPECT_EQ(Trace(), std::vector<std::string>{"begin"});
    EXPECT_EQ(b->ticks, 0);

    b->StartCoroutine(b->Scaled(0.1));
    Destroy(&b->gameObject());
    w.Step(0.1, 3);
    // The second "begin" comes from the new start. No "scaled" entry follows, because the object
    // went before the wait was over.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"begin", "begin"}));
    EXPECT_EQ(w.world.scheduler().liveTasks(), 0u);
}

TEST(Routines, DisablingTheBehaviourKeepsItsRoutines) {
    test::CoreWorld w;
    auto* b = w.world.CreateGameObject("W")->AddComponent<Waiter>();
    b->StartCoroutine(b->Scaled(0.1));
    // Unlike deactivating the object, switching off the behaviour alone leaves its waits running.
    b->SetEnabled(false);
    w.Step(0.1);
    EXPECT_EQ(Trace().back(), "scaled@1");
}

TEST(Routines, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
    test::CoreWorld w;
    GameObject* go = w.world.CreateGameObject("W");
    auto* b = go->AddComponent<Waiter>();
    go->SetActive(false);
    b->StartCoroutine(b->Scaled(0.1));
    // Not even "begin" is there: calling Scaled only makes the routine, and the refused start
    // never enters its body.
    EXPECT_TRUE(Trace().empty());
    EXPECT_TRUE(w.log.Contains("inactive"));
}

TEST(Routines, ARoutineStartedOnAnotherBehaviourEndsWhenItsOwnObjectGoes) {
    test::CoreWorld w;
    auto* host = w.world.CreateGameObject("Host")->AddComponent<Waiter>();
    auto* guest = w.world.CreateGameObject("Guest")->AddComponent<Waiter>();
    host->StartCoroutine(guest->Nested());  // guest's code, run by host
    Destroy(&guest->gameObject());
    w.Step(0.1, 4);  // resuming would touch the freed guest
    // Had the guest lived, four frames would have been enough for "sub@2" and "after sub@2".
    EXPECT_TRUE(Trace().empty()) << ::testing::PrintToString(Trace());
    EXPECT_EQ(w.world.scheduler().liveTasks(), 0u);
}

TEST(Routines, ASubRoutineOfAnotherObjectEndsTheRoutineWhenThatObjectGoes) {
    test::CoreWorld w;
    auto* host = w.world.CreateGameObject("Host")->AddComponent<Waiter>();
    auto* other = w.world.CreateGameObject("Other")->AddComponent<Waiter>();
    // Here the outer body belongs to the host, and just the awaited Sub runs on the other object.
    // Losing that object must end the whole chain, so "after other" may not appear although the
    // host is still alive.
    host->StartCoroutine(host->CallOther(other));
    Destroy(&other->gameObject());
    w.Step(0.1, 4);
    EXPECT_TRUE(Trace().empty()) << ::testing::PrintToString(Trace());
    EXPECT_EQ(w.world.scheduler().liveTasks(), 0u);

    // While both live, it runs to the end as usual.
    auto* other2 = w.world.CreateGameObject("Other2")->AddComponent<Waiter>();
    // The host that lost a routine above can still start new ones.
    host->StartCoroutine(host->CallOther(other2));
    w.Step(0.1, 3);
    EXPECT_EQ(Trace().back(), "after other");
}

TEST(TimedCalls, OnceRepeatingAndCancel) {
    test::CoreWorld w;
    auto* b = w.world.CreateGameObject("W")->AddComponent<Waiter>();
    b->InvokeRepeating(&Waiter::Tick, 0.5, 1.5);  // at 0.5, 2.0, 3.5 ...
    w.Step(0.1, 20);                              // up to t=2.0
    EXPECT_EQ(b->ticks, 2);
    b->CancelInvoke(&Waiter::Tick);
    // Reaches t=5.0. The next calls would have been at 3.5 and 5.0, so one that escaped the cancel
    // would be counted.
    w.Step(0.1, 30);
    EXPECT_EQ(b->ticks, 2);

    b->Invoke(&Waiter::Tick, 0.2);
    w.world.time().SetTimeScale(0);
    w.Step(0.1, 10);
    EXPECT_EQ(b->ticks, 2);  // scaled time: stands still
    w.world.time().SetTimeScale(1);
    // Three frames of 0.1 pass the 0.2 that was asked for, as the ten frames at scale zero counted
    // for nothing.
    w.Step(0.1, 3);
    EXPECT_EQ(b->ticks, 3);
    // A single call leaves no entry behind once it has fired.
    EXPECT_FALSE(b->IsInvoking());
}

// Many tasks on one owner, ending in another order than they began: what is left stays
// reachable through the owner (cancelled by key, found by IsInvoking).
TEST(TimedCalls, AnOwnerWithManyTasksEndingOutOfOrderStillFindsItsCalls) {
    test::CoreWorld w;
    auto* b = w.world.CreateGameObject("W")->AddComponent<Waiter>();
    for (int i = 0; i < 40; ++i)
        b->StartCoroutine(b->Sub());  // each ends at 0.2
    b->InvokeRepeating(&Waiter::Tick, 0.5, 0.5);
    // The delays go round 0.1, 0.2 and 0.3, so these tasks end mixed with the 40 above and not in
    // starting order.
    for (int i = 0; i < 40; ++i)
        b->StartCoroutine(b->Scaled(0.1 * (i % 3 + 1)));
    w.Step(0.1, 4);
    // Of 81 tasks the 80 routines are over by t=0.4. The repeating call, first due at 0.5, is the
    // one left.
    EXPECT_EQ(w.world.scheduler().liveTasks(), 1u);
    EXPECT_TRUE(b->IsInvoking(&Waiter::Tick));
    b->CancelInvoke(&Waiter::Tick);
    EXPECT_FALSE(b->IsInvoking());
    EXPECT_EQ(w.world.scheduler().liveTasks(), 0u);
    // Reaches t=1.0, where a call that was still alive would have ticked twice.
    w.Step(0.1, 6);
    EXPECT_EQ(b->ticks, 0);
}

TEST(TimedCalls, ATinyRateFiresAtMostOncePerFrame) {
    test::CoreWorld w;
    auto* b = w.world.CreateGameObject("W")->AddComponent<Waiter>();
    // With a period of zero, a loop that made up for elapsed time would never finish. The bound of
    // one call per frame gives 5 ticks in 5 frames.
    b->InvokeRepeating(&Waiter::Tick, 0, 0);
    w.Step(0.1, 5);
    EXPECT_EQ(b->ticks, 5);
}

class Named : public Behaviour {
    FF_CLASS(Named, Behaviour)
public:
    int sounds = 0;
    void Sound() { ++sounds; }
};
// Puts Sound into the reflection table, which is where a call by name looks it up.
FF_REGISTER(Named) {
    t.FF_OP(Sound);
}

TEST(TimedCalls, ByNameThroughTheReflectionTable) {
    test::CoreWorld w;
    auto* n = w.world.CreateGameObject("N")->AddComponent<Named>();
    n->InvokeRepeating("Sound", 5, 15);
    w.Step(0.5, 70);  // 35 s: at 5, 20 and 35
    EXPECT_EQ(n->sounds, 3);
    // An unknown name is logged during this call, with no step needed, and nothing is thrown.
    n->Invoke("NoSuchThing", 1);
    EXPECT_TRUE(w.log.Contains("Named.NoSuchThing"));
}

}  // namespace
}  // namespace ff
