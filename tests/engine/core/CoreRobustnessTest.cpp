/*
 * Puts the object, scene and scheduler core through changes made at awkward moments: objects
 * switched, moved, destroyed or created from inside callbacks, routines and scene unloads. A test
 * gives a Scripted behaviour an action for some hook, steps the world, then reads the shared
 * trace, the update counts, the Ref handles and the scheduler's live tasks. Destroy is carried out
 * in a later Step, so tests step before they look at its results. The trace is one list shared by
 * all behaviours, so tests that compare it exactly clear it once their setup has run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "CoreTestSupport.h"

namespace ff {
namespace {

using test::Trace;

// A behaviour whose callbacks record themselves, then run what the test gave them. `id`
// tells two behaviours on one object apart in the trace (the object's name by default).
class Scripted : public Behaviour {
    FF_CLASS(Scripted, Behaviour)  // registered so that copies can be made
public:
    using Action = std::function<void(Scripted&)>;
    std::string id;
    // An empty action is skipped, so a test sets only the hooks it needs. One meant for Awake must
    // be set before the object is awoken.
    Action onAwake, onEnable, onStart, onFixed, onUpdate, onLate, onDisable, onDestroy;
    int updates = 0;

    void Awake() override { Run("Awake", onAwake); }
    void OnEnable() override { Run("OnEnable", onEnable); }
    void Start() override { Run("Start", onStart); }
    void FixedUpdate() override { Run("FixedUpdate", onFixed); }
    void Update() override {
        // Counted before the action runs, so a frame in which the action destroys or deactivates
        // the behaviour still counts.
        ++updates;
        Run("Update", onUpdate);
    }
    void LateUpdate() override { Run("LateUpdate", onLate); }
    void OnDisable() override { Run("OnDisable", onDisable); }
    void OnDestroy() override { Run("OnDestroy", onDestroy); }

    // Marks each resume, and runs `between` after the first wait.
    Routine Steps(Action between) {
        // `between` is a by-value parameter, so the coroutine's frame owns a copy that outlives
        // the caller's temporary while the routine is suspended.
        co_await NextFrame();
        Trace().push_back(Id() + ".step1");
        // The action may end this very routine. It then goes no further than the next await, and
        // step2 must not appear in the trace.
        if (between) between(*this);
        co_await NextFrame();
        Trace().push_back(Id() + ".step2");
        co_await Wait(0.1);
        Trace().push_back(Id() + ".step3");
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            Trace().push_back(Id() + ".tick");
        }
    }
    // Waits on a routine that never finishes, which leaves two nested frames to clean up when the
    // owner goes.
    Routine Deep() { co_await Forever(); }
    Action onTimed;
    void Timed() {
        Trace().push_back(Id() + ".timed");
        if (onTimed) onTimed(*this);
    }

    std::string Id() const { return id.empty() ? name() : id; }

private:
    void Run(const char* hook, const Action& fn) {
        // The entry goes in before the action runs, so whatever the action causes is traced after
        // it.
        Trace().push_back(Id() + "." + hook);
        if (fn) fn(*this);
    }
};

FF_REGISTER(Scripted) {}

bool Traced(const std::string& entry) {
    return std::find(Trace().begin(), Trace().end(), entry) != Trace().end();
}
// A missing entry yields the trace's size, which is beyond every real index, so check that the
// entries exist before comparing positions.
std::ptrdiff_t TraceIndex(const std::string& entry) {
    return std::find(Trace().begin(), Trace().end(), entry) - Trace().begin();
}

// An object is active in hierarchy exactly when it and its parent say so, and in the next
// frame every behaviour that is active and enabled updates while no other does.
void ExpectFlags(const GameObject& go) {
    const Transform* parent = go.transform().parent();
    // The child is compared with its parent's reported flag, not with a value worked out from the
    // root, so a mismatch shows up at the object where it arises.
    bool should = go.activeSelf() && (parent == nullptr || parent->gameObject().activeInHierarchy());
    EXPECT_EQ(go.activeInHierarchy(), should) << go.DebugName();
    for (const Transform* c : go.transform().children())
        ExpectFlags(c->gameObject());
}
// This steps the world by one frame of 0.01 s, so update counts checked afterwards must allow for
// it. The raw pointers are read again after that step, so the behaviours under `roots` have to
// survive it.
void ExpectConsistent(test::CoreWorld& w, const std::vector<GameObject*>& roots) {
    std::vector<std::pair<Scripted*, int>> before;
    for (GameObject* r : roots) {
        ExpectFlags(*r);
        for (Scripted* s : r->GetComponentsInChildren<Scripted>(true))
            before.emplace_back(s, s->updates);
    }
    // The flags are read before the step, because the callbacks run in it could change them.
    std::vector<bool> running;
    for (auto& [s, n] : before)
        running.push_back(s->isActiveAndEnabled());
    w.Step(0.01);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i].first->updates, before[i].second + (running[i] ? 1 : 0)) << before[i].first->Id();
}

// ---- activation and deactivation walks ----------------------------------------------------

TEST(EdgeActivation, SwitchedBackOnDuringTheDeactivationWalk) {
    // Who switches the parent back on from an OnDisable: its own first behaviour, or a child.
    for (bool fromChild : {false, true}) {
        SCOPED_TRACE(fromChild ? "from the child" : "from the object itself");
        test::CoreWorld w;
        GameObject* p = w.world.CreateGameObject("P");
        auto* first = p->AddComponent<Scripted>();
        auto* second = p->AddComponent<Scripted>();
        GameObject* c = w.world.CreateGameObject("C", &p->transform());
        auto* child = c->AddComponent<Scripted>();
        w.world.CreateGameObject("D", &p->transform())->AddComponent<Scripted>();
        bool once = false;
        Scripted::Action reactivate = [&](Scripted&) {
            if (!once) p->SetActive(true);
            once = true;
        };
        (fromChild ? child : first)->onDisable = reactivate;
        // One frame first, so that the behaviours are enabled and running before the walk starts.
        w.Step();
        p->SetActive(false);
        // The inner SetActive(true) is the later request and wins. If the outer walk still carried
        // on, it would disable `second`, which comes after `first`, on a parent that is on again.
        EXPECT_TRUE(p->activeInHierarchy());
        EXPECT_TRUE(second->isActiveAndEnabled());
        ExpectConsistent(w, {p});
    }
}

TEST(EdgeActivation, ReparentingDuringAWalkSkipsNoSibling) {
    // The first child leaves its parent from inside the walk; the second must still be reached.
    struct Case {
        const char* name;
        bool activating;
    };
    for (Case k : {Case{"leaves in Awake", true}, Case{"leaves in OnDisable", false}}) {
        SCOPED_TRACE(k.name);
        test::CoreWorld w;
        // NewObject runs no hooks until Awaken, which leaves time to set the actions.
        GameObject* p = w.world.NewObject("P", &w.world.activeScene(), nullptr);
        // The parent starts in the opposite state to the one under test, so that the SetActive
        // below is a real change.
        p->SetActive(!k.activating);
        GameObject* c1 = w.world.NewObject("C1", nullptr, &p->transform());
        GameObject* c2 = w.world.NewObject("C2", nullptr, &p->transform());
        auto* s1 = c1->AddComponent<Scripted>();
        c2->AddComponent<Scripted>();
        // Leaving shifts C2 from child index 1 to index 0 in the middle of the walk. A walk that
        // simply went on to index 1 would miss it.
        auto leave = [](Scripted& s) { s.transform().SetParent(nullptr); };
        (k.activating ? s1->onAwake : s1->onDisable) = leave;
        w.world.Awaken(*p);
        Trace().clear();
        p->SetActive(k.activating);
        EXPECT_TRUE(Traced(k.activating ? "C2.OnEnable" : "C2.OnDisable"));
        EXPECT_EQ(c2->activeInHierarchy(), k.activating);
        // C1 is a root of its own by now, so it is passed beside P.
        ExpectConsistent(w, {p, c1});
    }
}

TEST(EdgeActivation, ASiblingEnabledFromAwakeIsAwokenFirst) {
    test::CoreWorld w;
    GameObject* go = w.world.NewObject("A", &w.world.activeScene(), nullptr);
    auto* manager = go->AddComponent<Scripted>();
    auto* panel = go->AddComponent<Scripted>();
    manager->id = "manager";
    panel->id = "panel";
    panel->SetEnabled(false);
    // The panel has not been awoken when this runs, as the walk is still at the manager. Enabling
    // it must wake it first, and the walk must not enable it a second time on reaching it, hence
    // the count of 1 below.
    manager->onAwake = [panel](Scripted&) { panel->SetEnabled(true); };
    w.world.Awaken(*go);
    ASSERT_TRUE(Traced("panel.Awake"));
    EXPECT_LT(TraceIndex("panel.Awake"), TraceIndex("panel.OnEnable"));
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "panel.OnEnable"), 1);
    EXPECT_TRUE(panel->isActiveAndEnabled());
}

// ---- destruction --------------------------------------------------------------------------

TEST(EdgeDestroy, ARepeatedOrOverlappingDestroyEndsEachBehaviourOnce) {
    struct Case {
        const char* name;
        std::function<void(World&, Scripted&)> act;
    };
    std::vector<Case> cases{
        {"object twice",
         [](World& w, Scripted& s) {
             w.Destroy(&s.gameObject());
             w.Destroy(&s.gameObject());
         }},
        {"component then object",
         [](World& w, Scripted& s) {
             w.Destroy(&s);
             w.Destroy(&s.gameObject());
         }},
        {"object then component",
         [](World& w, Scripted& s) {
             w.Destroy(&s.gameObject());
             w.Destroy(&s);
         }},
        {"component twice, then object later",
         [](World& w, Scripted& s) {
             w.Destroy(&s);
             w.Destroy(&s);
             w.Destroy(&s.gameObject(), 0.05);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        test::CoreWorld w;
        auto* s = w.world.CreateGameObject("S")->AddComponent<Scripted>();
        Ref<GameObject> go(&s->gameObject());
        w.Step();
        Trace().clear();
        k.act(w.world, *s);
        w.Step(0.1, 2);
        EXPECT_FALSE(go);
        // The exact list also rules out an Update between the Destroy calls and the end, and a
        // second run of either hook.
        EXPECT_EQ(Trace(), (std::vector<std::string>{"S.OnDisable", "S.OnDestroy"}));
    }
}

TEST(EdgeDestroy, FromEachHookTheObjectTakesNoFurtherPart) {
    using Slot = Scripted::Action Scripted::*;
    struct Hook {
        const char* name;
        Slot slot;
    };
    struct Target {
        const char* name;
        std::function<Object*(Scripted&)> of;
    };
    std::vector<Hook> hooks{{"OnEnable", &Scripted::onEnable},
                            {"Start", &Scripted::onStart},
                            {"FixedUpdate", &Scripted::onFixed},
                            {"Update", &Scripted::onUpdate},
                            {"LateUpdate", &Scripted::onLate}};
    std::vector<Target> targets{
        {"its object", [](Scripted& s) { return &s.gameObject(); }},
        {"its parent", [](Scripted& s) { return &s.transform().parent()->gameObject(); }},
        {"itself", [](Scripted& s) { return &s; }}};
    for (const Hook& h : hooks) {
        for (const Target& t : targets) {
            SCOPED_TRACE(std::string(h.name) + " destroys " + t.name);
            test::CoreWorld w;
            // S gets a parent so that destroying the parent can be one of the targets.
            GameObject* p = w.world.NewObject("P", &w.world.activeScene(), nullptr);
            auto* s = w.world.NewObject("S", nullptr, &p->transform())->AddComponent<Scripted>();
            auto* other = w.world.CreateGameObject("O")->AddComponent<Scripted>();
            // The member pointer picks which hook to fill. `t` can be captured by reference
            // because the world ends within the same pass of the loop.
            s->*h.slot = [&t](Scripted& self) { self.world().Destroy(t.of(self)); };
            s->StartCoroutine(s->Forever());  // refused or ended; never ticks
            w.world.Awaken(*p);
            w.Step(0.02, 3);
            std::vector<std::string> after;
            auto it = std::find(Trace().begin(), Trace().end(), std::string("S.") + h.name);
            ASSERT_NE(it, Trace().end());
            // Searching with rfind at position 0 is a starts-with test: it keeps S's entries and
            // drops those of O.
            for (++it; it != Trace().end(); ++it)
                if (it->rfind("S.", 0) == 0) after.push_back(*it);
            EXPECT_EQ(after, (std::vector<std::string>{"S.OnDisable", "S.OnDestroy"}));
            // The untouched object updates in all three frames, so the destruction cost it no
            // turn.
            EXPECT_EQ(other->updates, 3);
            EXPECT_EQ(w.world.scheduler().liveTasks(), 0u);
        }
    }
}

TEST(EdgeDestroy, ObjectsMadeInAwakeAndOnDestroyTakePart) {
    test::CoreWorld w;
    // The prefab belongs to no scene and is never awoken, and it is not among the objects found
    // below.
    GameObject* prefab = w.world.NewObject("Copy", nullptr, nullptr);
    prefab->AddComponent<Scripted>();
    GameObject* spawner = w.world.NewObject("Spawner", &w.world.activeScene(), nullptr);
    auto* s = spawner->AddComponent<Scripted>();
    s->onAwake = [prefab](Scripted&) { Instantiate(*prefab); };
    s->onDestroy = [prefab](Scripted&) { Instantiate(*prefab); };
    w.world.Awaken(*spawner);
    Destroy(spawner);
    w.Step();
    w.Step();
    auto copies = w.world.FindObjectsOfType<Scripted>();
    ASSERT_EQ(copies.size(), 2u);
    // The copy made in Awake is there for both frames. The one made in OnDestroy appears during
    // the first and gets only the second.
    EXPECT_EQ(copies[0]->updates, 2);
    EXPECT_EQ(copies[1]->updates, 1);
}

TEST(EdgeDestroy, DontDestroyOnLoadDoesNotSaveADestroyedObject) {
    test::CoreWorld w;
    GameObject* go = w.world.CreateGameObject("G");
    Ref<GameObject> ref(go);
    Destroy(go);
    // Destroy has marked the object but not yet removed it, so this call reaches an object that is
    // still in memory and must not rescue it.
    DontDestroyOnLoad(go);
    w.Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(w.world.persistentScene().roots().empty());
}

TEST(EdgeDestroy, AChildTakenOutOfADestroyedParentIsNotLeftHalfDestroyed) {
    test::CoreWorld w;
    GameObject* p = w.world.CreateGameObject("P");
    GameObject* trail = w.world.CreateGameObject("Trail", &p->transform());
    auto* s = trail->AddComponent<Scripted>();
    Ref<GameObject> kept(trail);
    w.Step();
    Destroy(p);
    // The child shares its parent's fate from the moment Destroy is called, not just once the
    // parent is gone, so the move is refused and logged.
    trail->transform().SetParent(nullptr);
    EXPECT_TRUE(w.log.Contains("destroyed objects cannot be moved"));
    w.Step(0.1, 2);
    // Either it went with its parent, or it lives on as a whole object.
    if (kept) {
        EXPECT_FALSE(kept->destroying());
        EXPECT_EQ(kept->GetComponent<Scripted>(), s);
        // One update comes from the step before Destroy, so more than one shows that the object
        // still runs.
        EXPECT_GT(s->updates, 1);
    } else {
        EXPECT_TRUE(Traced("Trail.OnDestroy"));
    }
}

TEST(EdgeDestroy, AnObjectMovedUnderItsDyingParentInOnDestroyStillGetsItsOnDestroy) {
    test::CoreWorld w;
    GameObject* p = w.world.CreateGameObject("P");
    GameObject* x = w.world.CreateGameObject("X");
    x->AddComponent<Scripted>();
    auto* dying = p->AddComponent<Scripted>();
    // The move comes while the parent is being torn down, when its children may already have been
    // dealt with. X must end up either as a working object or with its own OnDestroy run, not gone
    // without it.
    dying->onDestroy = [x](Scripted& s) { x->transform().SetParent(&s.transform()); };
    Ref<GameObject> rx(x);
    w.Step();
    Destroy(p);
    w.Step(0.1, 2);
    if (rx) {
        ExpectConsistent(w, {rx.get()});
        EXPECT_FALSE(rx->destroying());
    } else {
        EXPECT_TRUE(Traced("X.OnDestroy"));
    }
}

TEST(EdgeDestroy, ADestroyedBehaviourStartsNoRoutineOrTimedCall) {
    test::CoreWorld w;
    auto* s = w.world.CreateGameObject("S")->AddComponent<Scripted>();
    w.Step();
    Trace().clear();
    Destroy(s);
    // The pointer is still good here, since the behaviour is removed only in the next Step.
    // Neither the routine nor the call with no delay may run for a behaviour that is about to go.
    s->StartCoroutine(s->Steps(nullptr));
    s->Invoke(&Scripted::Timed, 0);
    w.Step(0.1, 3);
    EXPECT_FALSE(Traced("S.step1"));
    EXPECT_FALSE(Traced("S.timed"));
    EXPECT_EQ(w.world.scheduler().liveTasks(), 0u);
}

// ---- routines and timed calls ending themselves --------------------------------------------

TEST(EdgeRoutines, ARoutineThatEndsItsOwnLifeDoesNotResume) {
    struct Case {
        const char* name;
        Scripted::Action act;
        bool stillRuns;  // the object lives on and updates
    };
    std::vector<Case> cases{
        {"destroys its object", [](Scripted& s) { Destroy(&s.gameObject()); }, false},
        {"destroys its parent", [](Scripted& s) { Destroy(&s.transform().parent()->gameObject()); }, false},
        {"destroys its behaviour", [](Scripted& s) { Destroy(&s); }, false},
        {"deactivates its object", [](Scripted& s) { s.gameObject().SetActive(false); }, false},
        {"deactivates and reactivates",
         [](Scripted& s) {
             s.gameObject().SetActive(false);
             s.gameObject().SetActive(true);
         },
         true},
        {"stops all routines", [](Scripted& s) { s.StopAllCoroutines(); }, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        test::CoreWorld w;
        GameObject* parent = w.world.CreateGameObject("P");
        auto* s = w.world.CreateGameObject("S", &parent->transform())->AddComponent<Scripted>();
        Ref<Scripted> rs(s);
        // This routine is started first and so acts before the other one gets its first turn. That
        // is why not even one tick is expected.
        s->StartCoroutine(s->Steps(k.act));
        s->StartCoroutine(s->Deep());  // a second routine, suspended inside a sub-routine
        w.Step(0.1, 4);
        EXPECT_TRUE(Traced("S.step1"));
        EXPECT_FALSE(Traced("S.step2"));
        EXPECT_FALSE(Traced("S.tick")) << "the other routine ends too";
        EXPECT_EQ(w.world.scheduler().liveTasks(), 0u);
        // `rs` goes empty with the behaviour, and the && then keeps it from being followed. A
        // survivor has updated in all four frames, including the one in which its object was
        // switched off and on again.
        EXPECT_EQ(rs && rs->isActiveAndEnabled() && rs->updates == 4, k.stillRuns);
    }
}

TEST(EdgeRoutines, ATimedCallThatEndsItselfIsNotCalledAgain) {
    struct Case {
        const char* name;
        Scripted::Action act;
    };
    std::vector<Case> cases{
        {"cancels by method", [](Scripted& s) { s.CancelInvoke(&Scripted::Timed); }},
        {"cancels all", [](Scripted& s) { s.CancelInvoke(); }},
        {"destroys its object", [](Scripted& s) { Destroy(&s.gameObject()); }},
        {"deactivates its object", [](Scripted& s) { s.gameObject().SetActive(false); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        test::CoreWorld w;
        auto* s = w.world.CreateGameObject("S")->AddComponent<Scripted>();
        s->onTimed = k.act;
        // Left alone, the call would come again about every 0.1 s over the 0.5 s stepped, so a
        // count of 1 shows that the action ended the series from inside the call.
        s->InvokeRepeating(&Scripted::Timed, 0.1, 0.1);
        w.Step(0.1, 5);
        EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "S.timed"), 1);
        EXPECT_EQ(w.world.scheduler().liveTasks(), 0u);
    }
}

TEST(EdgeRoutines, ARoutineStartedOnAnObjectDestroyedInTheSameFrameNeverResumes) {
    test::CoreWorld w;
    auto* a = w.world.CreateGameObject("A")->AddComponent<Scripted>();
    auto* b = w.world.CreateGameObject("B")->AddComponent<Scripted>();
    a->StartCoroutine(a->Steps([b](Scripted&) {
        // Accepted, because B is still alive at this point; it must then be dropped with B before
        // its first turn.
        b->StartCoroutine(b->Forever());
        Destroy(&b->gameObject());
        b->StartCoroutine(b->Forever());  // refused: already destroyed
    }));
    w.Step(0.1, 4);
    EXPECT_FALSE(Traced("B.tick"));
    EXPECT_TRUE(w.log.Contains("inactive or destroyed"));
}

TEST(EdgeRoutines, HugeDelaysWaitRatherThanFireAtOnce) {
    // Counted in whole microseconds, for example, 1e13 s is 1e19, past the signed 64-bit limit of
    // about 9.2e18, and 1e300 is far beyond that. A delay that overflowed could become a time in
    // the past and fire at once.
    for (double delay : {1e13, 1e300}) {
        SCOPED_TRACE(delay);
        test::CoreWorld w;
        auto* s = w.world.CreateGameObject("S")->AddComponent<Scripted>();
        s->Invoke(&Scripted::Timed, delay);
        s->InvokeRepeating(&Scripted::Timed, delay, delay);
        // The routine gets its data as parameters, which live in its frame. Captures would live in
        // the lambda object, and that is destroyed before the world that holds the suspended
        // routine.
        auto wait = [](Scripted& self, double seconds) -> Routine {
            co_await Wait(seconds);
            Trace().push_back(self.Id() + ".waited");
        };
        s->StartCoroutine(wait(*s, delay));
        w.Step(0.1, 3);
        EXPECT_FALSE(Traced("S.timed"));
        EXPECT_FALSE(Traced("S.waited"));
    }
}

// ---- scene unloads ------------------------------------------------------------------------

struct UnloadFixture : ::testing::Test {
    test::CoreWorld w;
    Scripted::Action onFirstDestroy;  // run by the first root of "Old" while it unloads
    void SetUp() override {
        // This builder runs whenever "Old" is loaded and copies onFirstDestroy at that moment, so
        // a test has to set it before LoadOldThenNew.
        w.source->Add("Old", [this](World& world, Scene& s) {
            for (const char* n : {"A", "B", "C"})
                world.NewObject(n, &s, nullptr)->AddComponent<Scripted>();
            s.roots().front()->GetComponent<Scripted>()->onDestroy = onFirstDestroy;
        });
        w.source->Add("New", [](World& world, Scene& s) { world.NewObject("Fresh", &s, nullptr); });
    }
    // LoadScene only asks; the Step after it does the work. The second Step unloads Old, which
    // runs A's OnDestroy, and loads New.
    void LoadOldThenNew() {
        w.world.scenes().LoadScene("Old");
        w.Step();
        w.world.scenes().LoadScene("New");
        w.Step();
    }
};

TEST_F(UnloadFixture, ObjectsMadeWhileTheSceneUnloadsGoWithIt) {
    Ref<GameObject> spawned;
    onFirstDestroy = [&](Scripted& s) {
        GameObject* go = s.world().CreateGameObject("Spawned");
        go->AddComponent<Scripted>();
        spawned = go;
    };
    LoadOldThenNew();
    ASSERT_TRUE(Traced("A.OnDestroy"));
    // The object may go with Old or live on. If it lives, it must belong to New and not to the
    // unloaded scene, and it is destroyed so that Fresh is the one root left either way.
    if (spawned) {
        EXPECT_EQ(spawned->scene(), &w.world.activeScene());
        Destroy(spawned.get());
    }
    w.Step(0.1, 2);
    EXPECT_EQ(w.world.activeScene().roots().size(), 1u);
}

TEST_F(UnloadFixture, RootsRearrangedWhileTheSceneUnloads) {
    onFirstDestroy = [](Scripted& s) {
        Scene& scene = *s.gameObject().scene();
        GameObject* b = scene.roots()[1];
        GameObject* c = scene.roots()[2];
        // The list of roots shrinks from three to two while the unload is working through it. C
        // must now be reached through B, and only once.
        c->transform().SetParent(&b->transform());  // C now goes with B
    };
    LoadOldThenNew();
    EXPECT_TRUE(Traced("C.OnDestroy"));
    EXPECT_EQ(std::count(Trace().begin(), Trace().end(), "C.OnDestroy"), 1);
}

TEST_F(UnloadFixture, ARootKeptFromAnotherOnDestroyIsKept) {
    // C is the last of the three roots, so it has not been destroyed yet when A's OnDestroy moves
    // it out.
    onFirstDestroy = [](Scripted& s) { DontDestroyOnLoad(s.gameObject().scene()->roots()[2]); };
    LoadOldThenNew();
    ASSERT_EQ(w.world.persistentScene().roots().size(), 1u);
    EXPECT_EQ(w.world.persistentScene().roots()[0]->name(), "C");
    EXPECT_FALSE(Traced("C.OnDestroy"));
}

TEST_F(UnloadFixture, ObjectsThatRespawnInOnDestroyDoNotHangTheUnload) {
    // Being static, it can be named inside its own lambda without a capture. Each new object gets
    // the same action and makes one more when it is destroyed, so the unload has to give up at
    // some point.
    static Scripted::Action respawn = [](Scripted& s) {
        s.world().CreateGameObject("Again")->AddComponent<Scripted>()->onDestroy = respawn;
    };
    onFirstDestroy = respawn;
    LoadOldThenNew();
    EXPECT_EQ(w.world.activeScene().name(), "New");
    EXPECT_TRUE(w.log.Contains("kept making objects"));
    // The one object is New's Fresh: the last ones made during the unload are cleared away as
    // well.
    EXPECT_EQ(w.world.objectCount(), 1u);
}

TEST_F(UnloadFixture, ALoadAskedForDuringTheUnloadOrSceneLoadedComesNextFrame) {
    bool asked = false;
    onFirstDestroy = [&asked](Scripted& s) {
        // exchange returns the old value, so only the first unload of Old asks. Otherwise its
        // second unload would leave another load pending at the end.
        if (!std::exchange(asked, true)) s.world().scenes().LoadScene("Old");
    };
    int heard = 0;
    w.world.scenes().AddSceneLoadedListener([&](Scene& scene) {
        // The loads heard are Old, New, Old, New. The second Old was asked for during the unload,
        // and on hearing it, the third load, this listener asks for the last New.
        if (++heard == 3) w.world.scenes().LoadScene("New");
        Trace().push_back("loaded " + scene.name());
    });
    LoadOldThenNew();  // unloading Old asks for Old again
    EXPECT_EQ(w.world.activeScene().name(), "New");
    EXPECT_TRUE(w.world.scenes().loadPending());
    w.Step(0.1, 2);
    EXPECT_EQ(w.world.activeScene().name(), "New");
    EXPECT_FALSE(w.world.scenes().loadPending());
    EXPECT_EQ(heard, 4);
}

// ---- references ---------------------------------------------------------------------------

TEST(EdgeRefs, CopiesAndAssignmentsAcrossDestruction) {
    Ref<Scripted> outlives{"outlives"};  // declared before the world, so it outlives it
    {
        test::CoreWorld w;
        auto* s = w.world.CreateGameObject("S")->AddComponent<Scripted>();
        Ref<Scripted> a{"a"};
        a = s;
        Ref<Scripted>& alias = a;
        a = alias;  // self-assignment
        Ref<Behaviour> base = a;
        Ref<Scripted> copy(a);
        outlives = a;
        struct Self : Behaviour {
            // These point at the Ref's own behaviour and object, so target and Ref are destroyed
            // together.
            Ref<Self> me;
            Ref<GameObject> host;
        };
        auto* self = s->gameObject().AddComponent<Self>();
        self->me = self;
        self->host = &self->gameObject();
        Destroy(&s->gameObject());
        w.Step();
        EXPECT_FALSE(a);
        EXPECT_FALSE(base);
        EXPECT_FALSE(copy);
        Ref<Scripted> late(copy);  // copied after the target went
        EXPECT_FALSE(late);
        // The label travels with the copies, from `a` to `copy` to `late`, even though the target
        // is already gone.
        EXPECT_STREQ(late.label(), "a");
        copy = copy;
        a = nullptr;
        // Following an empty Ref throws instead of touching the destroyed object.
        EXPECT_THROW((void)base->enabled(), MissingReference);
    }
    EXPECT_FALSE(outlives);
    // The world is gone here as well, so a Ref must be able to answer without it.
    EXPECT_THROW((void)outlives->Id(), MissingReference);
}

// ---- world teardown -----------------------------------------------------------------------

TEST(EdgeTeardown, AWorldEndsWithWorkInFlight) {
    std::vector<Scripted*> s;  // outlives the world: teardown's OnDestroy reads it
    {
        World world;
        // Declared after the world and therefore destroyed before it, while the log it was given
        // still exists.
        LogCapture log(world.log());
        world.MakeCurrent();
        Trace().clear();
        for (const char* n : {"A", "B", "C", "D"})
            s.push_back(world.CreateGameObject(n)->AddComponent<Scripted>());
        world.Step(0.1);
        s[0]->StartCoroutine(s[0]->Deep());
        // The first call is due after 1 s and only 0.1 s is stepped, so it is still waiting when
        // the world ends.
        s[0]->InvokeRepeating(&Scripted::Timed, 1, 1);
        s[1]->StartCoroutine(s[1]->Steps(nullptr));
        world.Step(0.1);
        world.Destroy(&s[1]->gameObject(), 5);  // a delayed destroy still pending
        world.Destroy(&s[3]->gameObject());     // and one asked for but not carried out
        // Teardown runs OnDestroy, and game code there rearranges and makes objects.
        s[0]->onDestroy = [&s](Scripted& self) {
            // C moves under B, whose delayed destroy is not yet due, so teardown may meet C both
            // as a former root and as B's child.
            s[2]->transform().SetParent(&s[1]->transform());
            self.world().CreateGameObject("Late")->AddComponent<Scripted>();
        };
    }
    // The pending destroys of B and D must not add a second OnDestroy to the one that teardown
    // runs.
    for (const char* n : {"A", "B", "C", "D"})
        EXPECT_EQ(std::count(Trace().begin(), Trace().end(), std::string(n) + ".OnDestroy"), 1) << n;
}

}  // namespace
}  // namespace ff
