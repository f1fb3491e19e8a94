/*
 * Checks in which order the systems of a world get their hooks called, whatever the order they
 * were made in, and what happens when one is made or throws in the middle of a frame. Each system
 * declares its phases and its place in kOrder, and its hooks append to the shared Calls() list.
 * The tests step the world and compare that list with the expected sequence.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/core/World.h"
#include "engine/platform/LogCapture.h"

namespace ff {
namespace {

// One list for the whole process, so a test has to clear it before the calls it wants to compare.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Its place, 30, lies behind the 20 of its maker, so the walk that is under way can still reach
// it.
struct LateSystem : WorldSystem {
    static constexpr SystemOrder kOrder{kPhaseAfterRoutines, 30, "late"};
    explicit LateSystem(World&) {}
    void AfterRoutines() override { Calls().push_back("late"); }
};

// Makes another system from inside its own hook, as a service that starts one lazily does.
struct MakerSystem : WorldSystem {
    static constexpr SystemOrder kOrder{kPhaseAfterRoutines, 20, "maker"};
    explicit MakerSystem(World& w) : world(w) {}
    void AfterRoutines() override {
        Calls().push_back("maker");
        // Repeated requests must give the same system: if each made a new one, "late" would appear
        // several times per frame.
        for (int i = 0; i < 3; ++i)
            world.GetSystem<LateSystem>();
    }
    World& world;
};

// Place 10 puts it ahead of the others, so their entries show that the frame went on after the
// exception.
struct ThrowingSystem : WorldSystem {
    static constexpr SystemOrder kOrder{kPhaseAfterRoutines, 10, "throwing"};
    explicit ThrowingSystem(World&) {}
    void AfterRoutines() override { throw std::runtime_error("broken service"); }
};

TEST(WorldSystemTest, SystemMadeInsideAHookJoinsAtOnceAndAThrowingOneIsLogged) {
    Calls().clear();
    World world;
    // Declared after the world, so it is destroyed first, while the log it listens to still
    // exists.
    LogCapture capture(world.log());
    world.GetSystem<ThrowingSystem>();
    world.GetSystem<MakerSystem>();

    world.Step(0.1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"maker", "late"}));
    world.Step(0.1);
    // The maker asks again in the second frame, and there is still one "late" per frame.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"maker", "late", "maker", "late"}));
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u) << "one error per frame, the frame goes on";
    EXPECT_TRUE(capture.Contains("broken service"));
}

// Systems that note each phase they run in; their places are out of line with their names.
template <int Place, uint32_t Phases>
struct Probe : WorldSystem {
    // The place serves as the order and, in Note, as the name in the list.
    static constexpr SystemOrder kOrder{Phases, Place, "probe"};
    explicit Probe(World&) {}
    // Called on all three probes, though none of them names a phase for it in its mask.
    void SceneLoaded() override { Note("loaded"); }
    void Note(const char* phase) { Calls().push_back(std::to_string(Place) + " " + phase); }
};
struct Physicsish : Probe<30, kPhaseFixedStep | kPhaseAfterLateUpdate> {
    using Probe::Probe;
    void FixedStep(float) override { Note("fixed"); }
    void AfterLateUpdate() override { Note("late"); }
};
struct Tweenish : Probe<10, kPhaseAfterRoutines | kPhaseAfterLateUpdate> {
    using Probe::Probe;
    void AfterRoutines() override { Note("routines"); }
    void AfterLateUpdate() override { Note("late"); }
};
struct Audioish : Probe<20, kPhaseAfterLateUpdate> {
    using Probe::Probe;
    void AfterLateUpdate() override { Note("late"); }
};

TEST(WorldSystemTest, SystemsRunByTheirPlaceWhicheverWasMadeFirst) {
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        test::CoreWorld w;
        w.source->Add("Empty", [](World&, Scene&) {});
        if (reversed) {
            w.world.GetSystem<Audioish>();
            w.world.GetSystem<Physicsish>();
            w.world.GetSystem<Tweenish>();
        } else {
            w.world.GetSystem<Tweenish>();
            w.world.GetSystem<Physicsish>();
            w.world.GetSystem<Audioish>();
        }
        // Drops whatever was noted before, so both rounds compare just the step below.
        Calls().clear();
        w.world.scenes().LoadScene("Empty");
        w.world.Step(0.02);  // the load, then one fixed step
        // Phases come first, places second: loaded, fixed, routines, late, and within a phase the
        // lower place before the higher. Place 30 was made before 10 in one round and after it in
        // the other, with the same result.
        EXPECT_EQ(Calls(), (std::vector<std::string>{"10 loaded", "20 loaded", "30 loaded", "30 fixed",
                                                     "10 routines", "10 late", "20 late", "30 late"}));
    }
}

// Made during a walk with a place already passed, a system joins from the next walk, and the
// walk neither repeats nor skips the others.
struct Early : Probe<5, kPhaseAfterRoutines> {
    using Probe::Probe;
    void AfterRoutines() override { Note("routines"); }
};
struct EarlyMaker : Probe<20, kPhaseAfterRoutines> {
    explicit EarlyMaker(World& w) : Probe(w), world(w) {}
    void AfterRoutines() override {
        Note("routines");
        // Place 5 belongs before this system at 20. Putting it there shifts the later ones, and a
        // walk that did not allow for that would call this system twice.
        world.GetSystem<Early>();
    }
    World& world;
};
struct Last : Probe<40, kPhaseAfterRoutines> {
    using Probe::Probe;
    void AfterRoutines() override { Note("routines"); }
};

TEST(WorldSystemTest, ASystemMadeBehindTheWalkJoinsTheNextOne) {
    Calls().clear();
    World world;
    world.GetSystem<EarlyMaker>();
    world.GetSystem<Last>();
    world.Step(0.1);
    // The new system is absent here, and 20 and 40 each ran once.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"20 routines", "40 routines"}));
    Calls().clear();
    world.Step(0.1);
    // From the next frame on it runs at its own place, ahead of the system that made it.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"5 routines", "20 routines", "40 routines"}));
}

}  // namespace
}  // namespace ff
