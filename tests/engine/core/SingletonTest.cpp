/*
 * Checks how a published instance behaves under each policy: which of two copies is published,
 * whether the later one lives, and what is left after a scene load. The test classes differ in the
 * policy and in whether they claim in Awake or in Start. Play runs the same script for each of
 * them and condenses the trace and the published name into an Outcome. The remaining tests cover
 * separate worlds, absent instances and instances about to be destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "CoreTestSupport.h"

namespace ff {
namespace {

using test::Trace;

// A class per policy, claiming in Awake or in Start; what its copies live through goes to
// the trace.
template <class Self, InstancePolicy Policy, bool ClaimInStart>
struct Claimer : Behaviour {
    // Self is part of the template's arguments, so each class gets a static of its own and the
    // policies do not mix.
    static inline Singleton<Self, Policy> instance{"Claimer::instance"};
    void Awake() override {
        // The cast is valid because each class passes itself as Self and derives from that very
        // Claimer.
        if (!ClaimInStart) instance.Claim(static_cast<Self&>(*this));
    }
    void OnEnable() override { Trace().push_back(name() + ".OnEnable"); }
    void Start() override {
        if (ClaimInStart) instance.Claim(static_cast<Self&>(*this));
    }
    void Update() override { Trace().push_back(name() + ".Update"); }
};
struct GoneInAwake : Claimer<GoneInAwake, SurvivingLoads(kDestroyLaterInAwake), false> {};
struct GoneBeforeFirstFrame
    : Claimer<GoneBeforeFirstFrame, SurvivingLoads(kDestroyLaterBeforeFirstFrame), true> {};
struct Latest : Claimer<Latest, kAlwaysOverwrite, true> {};
struct FirstOnly : Claimer<FirstOnly, kPublishWhenEmpty, false> {};

struct Outcome {
    std::string published;  // "First", "Second" or "none"
    bool secondLives;
    bool secondEnabled;
    bool secondUpdated;
    std::string afterLoad;  // what is published once another scene has loaded
};

// In the current world.
template <class T>
std::string Published() {
    // Reads absent, not dangling, once the published object is gone.
    T* p = T::instance.get();
    return p == nullptr ? "none" : p->gameObject().name();
}

template <class T>
Outcome Play() {
    test::CoreWorld w;
    w.source->Add("Next", [](World&, Scene&) {});
    w.world.CreateGameObject("First")->AddComponent<T>();
    // The first copy gets a frame alone, so it has claimed in Awake or in Start before the second
    // exists.
    w.Step(0.02);
    // Held by a Ref because some policies destroy this copy, and a plain pointer could not be
    // asked afterwards whether it still lives.
    Ref<T> second = w.world.CreateGameObject("Second")->AddComponent<T>();
    w.Step(0.02, 2);
    Outcome o;
    o.published = Published<T>();
    o.secondLives = static_cast<bool>(second);
    // Taken from the trace because the component may no longer be there to ask.
    o.secondEnabled = std::count(Trace().begin(), Trace().end(), "Second.OnEnable") > 0;
    o.secondUpdated = std::count(Trace().begin(), Trace().end(), "Second.Update") > 0;
    w.world.scenes().LoadScene("Next");
    w.Step(0.02);
    o.afterLoad = Published<T>();
    return o;
}

TEST(SingletonTest, EachPolicyDecidesWhichCopyIsPublishedAndWhichLives) {
    struct Case {
        const char* policy;
        // A plain function pointer, so one table can hold runs of different classes.
        Outcome (*play)();
        Outcome expected;
    };
    // The first two rows differ in when the later copy goes: claiming in Awake ends it before
    // OnEnable, claiming in Start after OnEnable but before Update. The last two end in "none"
    // because neither object outlives the load.
    const Case cases[] = {
        {"later copy destroyed in Awake", Play<GoneInAwake>, {"First", false, false, false, "First"}},
        {"later copy destroyed before its first frame",
         Play<GoneBeforeFirstFrame>,
         {"First", false, true, false, "First"}},
        {"always overwrite", Play<Latest>, {"Second", true, true, true, "none"}},
        {"publish only when empty", Play<FirstOnly>, {"First", true, true, true, "none"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.policy);
        const Outcome o = c.play();
        EXPECT_EQ(o.published, c.expected.published);
        EXPECT_EQ(o.secondLives, c.expected.secondLives);
        EXPECT_EQ(o.secondEnabled, c.expected.secondEnabled);
        EXPECT_EQ(o.secondUpdated, c.expected.secondUpdated);
        EXPECT_EQ(o.afterLoad, c.expected.afterLoad) << "survives scene loads, or reads absent once gone";
    }
}

// Reads, in Update, what its world publishes.
struct Reader : Behaviour {
    GoneInAwake* seen = nullptr;
    void Update() override { seen = GoneInAwake::instance.get(); }
};

TEST(SingletonTest, TwoWorldsInOneProcessKeepOneInstanceEach) {
    test::CoreWorld a;
    test::CoreWorld b;
    // World b was made last, yet this claim has to count for world a, the one the object lives in.
    GoneInAwake* inA = a.world.CreateGameObject("A")->AddComponent<GoneInAwake>();
    Ref<GoneInAwake> inB = b.world.CreateGameObject("B")->AddComponent<GoneInAwake>();
    Reader* readsA = a.world.CreateGameObject("ReadsA")->AddComponent<Reader>();
    Reader* readsB = b.world.CreateGameObject("ReadsB")->AddComponent<Reader>();
    b.Step(0.02);
    a.Step(0.02);
    // With one instance for the whole process, this copy would have met the one in world a and
    // been destroyed as a later copy.
    EXPECT_TRUE(inB) << "the instance in the other world is no reason to go";
    EXPECT_EQ(readsA->seen, inA);
    EXPECT_EQ(readsB->seen, inB.get());
    // get() reads the current world, so the switch decides its answer. In() names a world and
    // needs no switch.
    b.world.MakeCurrent();
    EXPECT_EQ(GoneInAwake::instance.get(), inB.get());
    EXPECT_EQ(GoneInAwake::instance.In(&a.world), inA);
}

TEST(SingletonTest, AnAbsentInstanceNamesItselfAndOneBeingDestroyedMakesRoom) {
    test::CoreWorld w;
    EXPECT_FALSE(FirstOnly::instance);
    try {
        (void)*FirstOnly::instance;
        // Reached only if using the absent instance did not throw.
        FAIL();
    } catch (const MissingReference& e) {
        EXPECT_EQ(e.field(), "Claimer::instance");
    }
    GameObject* old = w.world.CreateGameObject("Old");
    old->AddComponent<FirstOnly>();
    w.world.Destroy(old);
    EXPECT_EQ(Published<FirstOnly>(), "Old") << "still there until the end of the frame";
    // This policy publishes only into an empty place, so the new object gets it only because one
    // marked for destruction counts as gone. No frame passes in between.
    w.world.CreateGameObject("New")->AddComponent<FirstOnly>();
    EXPECT_EQ(Published<FirstOnly>(), "New");
}

}  // namespace
}  // namespace ff
