/*
 * Checks when the engine calls a behaviour's callbacks, in what order, and what happens when
 * objects are switched off, destroyed or added in the middle of a frame. Most tests build a
 * CoreWorld, attach small behaviours that write to the shared trace or count calls, step the world
 * and compare the result. The trace is compared as a whole, so an extra or missing call fails as
 * surely as a wrong order. Tests clear it after setup when only later calls matter. Many steps are
 * 0.01 s, half a fixed step, so FixedUpdate appears only once two have added up.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"

namespace ff {
namespace {

using test::Trace;

// Records every callback with the object's name.
class Recorder : public Behaviour {
public:
    void Awake() override { Trace().push_back(name() + ".Awake"); }
    void OnEnable() override { Trace().push_back(name() + ".OnEnable"); }
    void Start() override { Trace().push_back(name() + ".Start"); }
    void FixedUpdate() override { Trace().push_back(name() + ".FixedUpdate"); }
    void Update() override { Trace().push_back(name() + ".Update"); }
    void LateUpdate() override { Trace().push_back(name() + ".LateUpdate"); }
    void OnDisable() override { Trace().push_back(name() + ".OnDisable"); }
    void OnDestroy() override { Trace().push_back(name() + ".OnDestroy"); }
};

// Overrides a single callback, so its hook mask must be exactly one bit. Other tests use it as a
// plain bystander whose counter shows how many frames reached it.
class OnlyUpdate : public Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(Lifecycle, HooksAreDetectedPerClass) {
    EXPECT_EQ(HooksOf<OnlyUpdate>(), static_cast<uint32_t>(kHookUpdate));
    // The base class has these callbacks too, but only overriding one sets its bit, so the mask
    // here is zero.
    EXPECT_EQ(HooksOf<Behaviour>(), 0u);
    uint32_t all = HooksOf<Recorder>();
    for (Hook h : {kHookAwake, kHookOnEnable, kHookStart, kHookUpdate, kHookFixedUpdate, kHookLateUpdate,
                   kHookOnDisable, kHookOnDestroy})
        EXPECT_NE(all & h, 0u);
    // Recorder does not override this one, which shows that the mask is not simply filled with
    // ones.
    EXPECT_EQ(all & kHookOnTriggerEnter, 0u);
}

TEST(Lifecycle, FrameOrderParentBeforeChildAndStartBeforeFirstUpdate) {
    test::CoreWorld w;
    GameObject* parent = w.world.NewObject("P", &w.world.activeScene(), nullptr);
    GameObject* child = w.world.NewObject("C", nullptr, &parent->transform());
    parent->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    // Objects from NewObject stay asleep until this call, so the whole hierarchy can be put
    // together first. The parent finishes both Awake and OnEnable before the child gets its Awake.
    w.world.Awaken(*parent);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));
    Trace().clear();

    w.Step(0.02);  // exactly one fixed step
    EXPECT_EQ(Trace(), (std::vector<std::string>{"P.Start", "C.Start", "P.FixedUpdate", "C.FixedUpdate",
                                                 "P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"}));
    Trace().clear();
    w.Step(0.01);  // half a fixed step: no FixedUpdate this frame
    EXPECT_EQ(Trace(), (std::vector<std::string>{"P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivationOnly) {
    test::CoreWorld w;
    GameObject* go = w.world.NewObject("A", &w.world.activeScene(), nullptr);
    go->SetActive(false);
    go->AddComponent<Recorder>();
    w.world.Awaken(*go);
    // The default 0.1 s is worth five fixed steps, yet an inactive object gets no callback at all,
    // not even Awake.
    w.Step();
    EXPECT_TRUE(Trace().empty());
    go->SetActive(true);
    // Switching off and on again gives OnDisable and OnEnable but no second Awake.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.OnDisable", "A.OnEnable"}));
}

TEST(Lifecycle, DisabledBehaviourAwakesButDoesNotStartUntilEnabled) {
    test::CoreWorld w;
    GameObject* go = w.world.CreateGameObject("A");
    auto* r = go->AddComponent<Recorder>();  // Awake, OnEnable at once: the object is live
    r->SetEnabled(false);
    Trace().clear();
    w.Step(0.01);
    EXPECT_TRUE(Trace().empty());
    r->SetEnabled(true);
    w.Step(0.01);
    // The two 0.01 s frames make up one fixed step.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update",
                                                 "A.LateUpdate"}));
}

// Two classes of the same recording code: the frame tells classes apart by their type.
template <int N>
class Kind : public Behaviour {
public:
    void FixedUpdate() override { Trace().push_back(name() + ".Fixed"); }
    // The bare name, without a dot, marks an Update entry; the test below picks out Update calls
    // by that.
    void Update() override { Trace().push_back(name()); }
    void LateUpdate() override { Trace().push_back(name() + ".Late"); }
};

TEST(Lifecycle, BehavioursRunClassByClassEachClassWhereItFirstJoined) {
    test::CoreWorld w;
    auto make = [&](const char* name, bool first) -> Behaviour* {
        GameObject* go = w.world.CreateGameObject(name);
        // The two branches have unrelated pointer types, so one is cast to the base and the other
        // then converts to it.
        return first ? static_cast<Behaviour*>(go->AddComponent<Kind<1>>()) : go->AddComponent<Kind<2>>();
    };
    Behaviour* a1 = make("a1", true);
    make("b1", false);
    Behaviour* a2 = make("a2", true);
    make("b2", false);
    // Returns a copy of the trace, because the lambda's deduced return type drops the reference. A
    // later clear therefore leaves the result alone.
    auto frame = [&] {
        Trace().clear();
        w.Step(0.01);
        return Trace();
    };
    using Order = std::vector<std::string>;
    w.Step(0.01);  // Start, then one fixed step
    EXPECT_EQ(frame(), (Order{"a1.Fixed", "a2.Fixed", "b1.Fixed", "b2.Fixed", "a1", "a2", "b1", "b2", "a1.Late",
                              "a2.Late", "b1.Late", "b2.Late"}));
    w.Step(0.01);
    const struct {
        Behaviour* target;
        bool enabled;
        Order update;
    } cases[] = {
        {a1, false, {"a2", "b1", "b2"}},
        {a1, true, {"a2", "a1", "b1", "b2"}},  // back at the end of its class
        {a2, false, {"a1", "b1", "b2"}},
        {a1, false, {"b1", "b2"}},
        {a2, true, {"a2", "b1", "b2"}},  // its class, empty meanwhile, kept its place
    };
    // The cases build on each other, so their order matters. For example, a1 goes off and on and
    // lands behind a2, giving a2, a1; switching a2 off then leaves a1. Entries with a dot are
    // dropped because FixedUpdate falls in only some of these frames.
    for (const auto& c : cases) {
        c.target->SetEnabled(c.enabled);
        Order update;
        for (const std::string& call : frame())
            if (call.find('.') == std::string::npos) update.push_back(call);
        EXPECT_EQ(update, c.update) << c.target->name() << (c.enabled ? " on" : " off");
    }
}

// Asks for its own object's destruction from the first callback it gets, and records what still
// arrives afterwards.
class DestroysSelfInAwake : public Behaviour {
public:
    void Awake() override {
        Trace().push_back("Awake");
        Destroy(&gameObject());
    }
    void Start() override { Trace().push_back("Start"); }
    void Update() override { Trace().push_back("Update"); }
    void OnDisable() override { Trace().push_back("OnDisable"); }
    void OnDestroy() override { Trace().push_back("OnDestroy"); }
};

TEST(Lifecycle, DestroyedDuringAwakeNeverStarts) {
    test::CoreWorld w;
    GameObject* go = w.world.NewObject("X", &w.world.activeScene(), nullptr);
    go->AddComponent<DestroysSelfInAwake>();
    // Taken before waking, since the object is gone by the end of the test and a plain pointer
    // could not tell.
    Ref<GameObject> ref(go);
    w.world.Awaken(*go);
    w.Step();
    w.Step();
    // It was never enabled, so there is no OnDisable either.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Awake", "OnDestroy"}));
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, DestroyTakesEffectAtEndOfFrameAndEmptiesRefs) {
    test::CoreWorld w;
    GameObject* a = w.world.CreateGameObject("A");
    GameObject* kid = w.world.CreateGameObject("Kid", &a->transform());
    kid->AddComponent<Recorder>();
    Ref<GameObject> ra(a);
    Ref<Recorder> rk(kid->GetComponent<Recorder>());
    w.Step();
    // Drops the Awake, Start and update entries of the first frame, leaving only what the
    // destruction causes.
    Trace().clear();
    Destroy(a);
    EXPECT_TRUE(ra);  // still there until the frame ends
    EXPECT_TRUE(a->destroying());
    w.Step();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rk);
    // Only the parent was destroyed, yet the child goes with it. The 0.1 s step brings the child
    // no FixedUpdate, Update or LateUpdate, so a marked hierarchy is already out of the frame's
    // calls.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Kid.OnDisable", "Kid.OnDestroy"}));
    EXPECT_EQ(w.world.Find("A"), nullptr);
}

TEST(Lifecycle, ObjectsAddedDuringUpdateJoinNextFrame) {
    struct Spawner : Behaviour {
        int updates = 0;
        void Update() override {
            // The counter limits this to the first frame; otherwise the second frame would add
            // another object's entries to the trace.
            if (updates++ == 0) world().CreateGameObject("Spawned")->AddComponent<Recorder>();
        }
    };
    test::CoreWorld w;
    w.world.CreateGameObject("S")->AddComponent<Spawner>();
    w.Step(0.01);
    // Awake and OnEnable run inside AddComponent, but Start and even this frame's LateUpdate wait
    // for the next frame.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Spawned.Awake", "Spawned.OnEnable"}));
    Trace().clear();
    w.Step(0.01);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"Spawned.Start", "Spawned.FixedUpdate", "Spawned.Update",
                                                 "Spawned.LateUpdate"}));
}

TEST(Lifecycle, RemovalDuringWalkSkipsTheRemovedOne) {
    struct Killer : Behaviour {
        Ref<GameObject> victim;
        void Update() override {
            if (victim) Destroy(victim.get());
            // Emptied after the first use, so later frames find nothing to destroy.
            victim = nullptr;
        }
    };
    test::CoreWorld w;
    auto* k = w.world.CreateGameObject("K")->AddComponent<Killer>();
    auto* v = w.world.CreateGameObject("V")->AddComponent<OnlyUpdate>();
    k->victim = &v->gameObject();
    w.Step();
    // Only K is left. From here v points to a destroyed behaviour and must not be used.
    EXPECT_EQ(w.world.objectCount(), 1u);
    w.Step();
}

// A class's behaviours are called straight, one class at a time; a switch-off within the
// class's own run still skips the one switched off.
class SwitchesOffNext : public Behaviour {
public:
    // Not owned, and null unless a test sets it; a behaviour without it just records its name.
    Behaviour* next = nullptr;
    void Update() override {
        Trace().push_back(name());
        if (next != nullptr) next->SetEnabled(false);
    }
};

TEST(Lifecycle, SwitchingOffOneOfTheSameClassMidRunSkipsIt) {
    test::CoreWorld w;
    auto* a = w.world.CreateGameObject("a")->AddComponent<SwitchesOffNext>();
    auto* b = w.world.CreateGameObject("b")->AddComponent<SwitchesOffNext>();
    w.world.CreateGameObject("c")->AddComponent<SwitchesOffNext>();
    a->next = b;
    w.Step(0.01);
    Trace().clear();
    w.Step(0.01);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a", "c"}));
}

class NeedsTarget : public Behaviour {
    FF_CLASS(NeedsTarget, Behaviour)
public:
    // The test leaves this empty on purpose, so the first line of Update throws.
    Ref<GameObject> target;
    // Counts only the updates that get past the use of target, so zero proves that the exception
    // left Update at that point.
    int after = 0;
    void Update() override {
        target->SetActive(true);  // throws when empty
        ++after;
    }
};
FF_REGISTER(NeedsTarget) {
    t.FF_FIELD(target);
}

TEST(Lifecycle, MissingReferenceIsLoggedOncePerCallbackAndTheFrameGoesOn) {
    test::CoreWorld w;
    auto* bad = w.world.CreateGameObject("Bad")->AddComponent<NeedsTarget>();
    auto* good = w.world.CreateGameObject("Good")->AddComponent<OnlyUpdate>();
    w.Step(0.01, 3);
    // Bad was created first and throws in all three frames, yet Good still gets its three updates:
    // a throwing callback ends neither the frame nor the calls to others.
    EXPECT_EQ(good->updates, 3);
    EXPECT_EQ(bad->after, 0);
    EXPECT_EQ(w.log.Count("NeedsTarget.target"), 1u) << "the same fault every frame is said once";
    EXPECT_TRUE(w.log.Contains("Update of NeedsTarget on '/Bad'"));
}

TEST(Lifecycle, CheckedArrayAccessThrowsNamingTheArray) {
    std::vector<int> dialogs{1, 2, 3};
    // With three elements, index 2 is the last valid one and 3 the first that throws, so the two
    // calls sit on either side of the limit.
    EXPECT_EQ(At(dialogs, 2, "Dialogs"), 3);
    try {
        (void)At(dialogs, 3, "Dialogs");
        // Reached only if At returned instead of throwing.
        FAIL();
    } catch (const IndexOutOfRange& e) {
        EXPECT_STREQ(e.what(), "index 3 is out of range for 'Dialogs' (size 3)");
    }
}

TEST(Lifecycle, GetChildOutOfRangeThrowsNotCrashes) {
    test::CoreWorld w;
    GameObject* a = w.world.CreateGameObject("A");
    w.world.CreateGameObject("B", &a->transform());
    EXPECT_EQ(a->transform().GetChild(0)->gameObject().name(), "B");
    // With one child, only index 0 is valid. One past the end and a negative index must both throw
    // the same type.
    EXPECT_THROW((void)a->transform().GetChild(1), IndexOutOfRange);
    EXPECT_THROW((void)a->transform().GetChild(-1), IndexOutOfRange);
}

}  // namespace
}  // namespace ff
