/*
 * These tests drive particle systems in a headless world by stepping it with chosen frame lengths,
 * then count the particles or read their state. Most build a system with MakeSystem, change its
 * settings in code and run the world for a while; others load it from a scene to cover activation
 * and the loader's checks. Because emission follows simulated time, the expected counts can be
 * worked out from rate, duration and lifetime. The play state and the living particles are
 * separate things, and several tests check that one can change without the other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/ParticleSimulator.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace ff {
namespace {

// A system that only emits by its rate, from a point, and whose particles outlive the test.
ParticleSystem* MakeSystem(HeadlessWorld& w, const char* name = "Fx") {
    // The system starts playing without a call to Play. The world owns it, so the returned pointer
    // is valid until its object is destroyed or the world ends.
    auto* ps = w.world().CreateGameObject(name)->AddComponent<ParticleSystem>();
    ps->main.startLifetime = 100;
    ps->shape.enabled = false;
    return ps;
}

// Rate is in particles per second, step is the length of one frame, and seconds is the total time
// run.
struct EmissionCase {
    float rate;
    double step;
    double seconds;
    int expected;
};

// The rate owes whole particles exactly, whatever the frame length.
TEST(ParticleSystemTest, EmitsItsRateOverTime) {
    // Most of these rates owe a fraction per frame, which has to be carried over. A rate of 7 at
    // 0.25 s owes 1.75 a frame, so 8 frames make 14; dropping the fraction each time would give 8,
    // rounding up 16.
    const EmissionCase cases[] = {
        {10, 0.1, 1, 10}, {10, 0.02, 1, 10},   {30, 0.02, 2, 60},
        {7, 0.25, 2, 14}, {3, 1.0 / 60, 1, 3}, {0, 0.1, 1, 0},
    };
    for (const EmissionCase& c : cases) {
        HeadlessWorld w(InlineAssetsOnly());
        ParticleSystem* ps = MakeSystem(w);
        ps->emission.rateOverTime = c.rate;
        w.RunFor(c.seconds, c.step);
        EXPECT_EQ(ps->particleCount(), c.expected) << "rate " << c.rate << ", step " << c.step;
    }
}

TEST(ParticleSystemTest, MaxParticlesCapsEveryWayOfEmitting) {
    HeadlessWorld w(InlineAssetsOnly());
    ParticleSystem* ps = MakeSystem(w);
    ps->main.maxParticles = 5;
    // Far more than the cap allows: the surplus is dropped, and a direct Emit obeys the cap just
    // as the rate and bursts below do.
    ps->Emit(1000000);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->emission.rateOverTime = 1000;
    ps->emission.bursts = {{0, 50}};
    w.RunFor(0.5, 0.1);
    EXPECT_EQ(ps->particleCount(), 5);
    // The setting itself may be any number; capacity() is what counts, and it holds the request
    // down to the fixed limit.
    ps->main.maxParticles = 2000000000;
    EXPECT_EQ(ps->capacity(), ParticleSystem::kParticleLimit);
}

TEST(ParticleSystemTest, StartSpeedIsAConstantOrARandomPickInTheRange) {
    HeadlessWorld w(InlineAssetsOnly());
    // With playOnAwake and emission both off, the 300 particles from Emit are the ones measured.
    // No frame runs in between, so their velocities are still the starting ones.
    w.AddScene("Fx", R"({"objects": [{"name": "Sparks", "components": [{"type": "ParticleSystem", "fields": {
        "main": {"startSpeed": {"mode": "TwoConstants", "constantMin": 2, "constantMax": 4}, "playOnAwake": false},
        "emission": {"enabled": false}}}]}]})");
    ASSERT_TRUE(w.Load("Fx")) << w.errors();
    auto* ps = w.Get<ParticleSystem>("/Sparks");
    ps->Emit(300);
    ASSERT_EQ(ps->particleCount(), 300);
    // The starting values lie outside the range on the wrong side, so the first particle replaces
    // both.
    float lo = 100, hi = 0;
    for (const Particle& p : ps->particles()) {
        lo = std::min(lo, p.velocity.magnitude());
        hi = std::max(hi, p.velocity.magnitude());
    }
    EXPECT_GE(lo, 2 - 1e-4f);
    EXPECT_LE(hi, 4 + 1e-4f);
    // Each margin covers a tenth of the range from 2 to 4, so with 300 evenly spread picks a miss
    // at either end is practically impossible.
    EXPECT_LT(lo, 2.2f) << "the picks spread over the range";
    EXPECT_GT(hi, 3.8f);

    // Removes the random speeds first, or they would be measured along with the constant ones.
    ps->Clear();
    ps->main.startSpeed = 3;
    ps->Emit(20);
    for (const Particle& p : ps->particles())
        EXPECT_NEAR(p.velocity.magnitude(), 3, 1e-4f);
}

// Without loop it emits for its duration, plays on while particles live, then stops by itself.
TEST(ParticleSystemTest, OneShotRunsItsDurationThenStops) {
    HeadlessWorld w(InlineAssetsOnly());
    ParticleSystem* ps = MakeSystem(w);
    ps->main.loop = false;
    ps->main.duration = 1;
    ps->main.startLifetime = 0.5f;
    // At 10 a second, one second makes 10 particles; with a lifetime of 0.5 s the older half has
    // died by the end. The system still counts as playing because the rest are alive.
    w.RunFor(1.0, 0.1);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 5) << "the last half second's particles are alive";
    // The extra 0.6 s is longer than the lifetime, so the last particle dies within it and the
    // system stops without a call to Stop.
    w.RunFor(0.6, 0.1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());

    ps->Play();
    EXPECT_TRUE(ps->isPlaying()) << "plays again from the start";
    w.RunFor(0.5, 0.1);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST(ParticleSystemTest, StopPauseAndClear) {
    HeadlessWorld w(InlineAssetsOnly());
    ParticleSystem* ps = MakeSystem(w);
    w.RunFor(1.0, 0.1);
    ASSERT_EQ(ps->particleCount(), 10);

    ps->Pause();
    // Copied by value, since the comparison below needs the age from before the pause.
    const float age = ps->particles()[0].age;
    w.RunFor(1.0, 0.1);
    EXPECT_TRUE(ps->isPaused());
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_EQ(ps->particles()[0].age, age) << "paused particles stand still";

    ps->Play();
    // Stop without arguments ends emission and leaves the living particles, so the system is
    // neither playing nor stopped until they are gone.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isStopped()) << "its particles live on";
    w.RunFor(1.0, 0.1);
    EXPECT_EQ(ps->particleCount(), 10) << "stopped: no more are made";
    // Clearing works on a system that has already been told to stop, and with no particles left it
    // counts as stopped at once.
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());

    ps->Play();
    w.RunFor(0.5, 0.1);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying()) << "clearing does not stop";
}

// playOnAwake plays whenever the object comes on; switching it off stops and clears.
TEST(ParticleSystemTest, ActivationPlaysAndDeactivationClears) {
    HeadlessWorld w(InlineAssetsOnly());
    w.AddScene("Fx", R"({"objects": [
        {"name": "Auto", "components": [{"type": "ParticleSystem"}]},
        {"name": "Manual", "components": [{"type": "ParticleSystem", "fields": {"main": {"playOnAwake": false}}}],
         "children": [{"name": "Child", "components": [{"type": "ParticleSystem", "fields": {"main": {"playOnAwake": false}}}]}]}
    ]})");
    ASSERT_TRUE(w.Load("Fx")) << w.errors();
    auto* autoPs = w.Get<ParticleSystem>("/Auto");
    auto* manual = w.Get<ParticleSystem>("/Manual");
    auto* child = w.Get<ParticleSystem>("/Manual/Child");
    EXPECT_TRUE(autoPs->isPlaying());
    EXPECT_FALSE(manual->isPlaying());
    w.RunFor(0.5, 0.1);
    EXPECT_GT(autoPs->particleCount(), 0);
    EXPECT_EQ(manual->particleCount(), 0);

    // No frame runs between switching and checking: clearing and starting both happen during
    // SetActive.
    autoPs->gameObject().SetActive(false);
    EXPECT_EQ(autoPs->particleCount(), 0);
    EXPECT_FALSE(autoPs->isPlaying());
    autoPs->gameObject().SetActive(true);
    EXPECT_TRUE(autoPs->isPlaying());

    // Passing false keeps the call to this system. The child has playOnAwake off as well, so it
    // can start just through its parent.
    manual->Play(false);
    EXPECT_FALSE(child->isPlaying());
    manual->Play();
    EXPECT_TRUE(child->isPlaying()) << "with children by default";
    manual->Stop();
    EXPECT_FALSE(child->isPlaying());
}

TEST(ParticleSystemTest, BurstsComeAtTheirTimeInEachCycle) {
    HeadlessWorld w(InlineAssetsOnly());
    ParticleSystem* ps = MakeSystem(w);
    ps->main.duration = 1;
    ps->emission.rateOverTime = 0;
    // Each burst is a time within the cycle and a count. The rate is zero, so bursts account for
    // each particle counted.
    ps->emission.bursts = {{0, 5}, {0.5f, 2}};
    w.Step(0.1);
    EXPECT_EQ(ps->particleCount(), 5);
    // The time is now 0.6 s, past the burst at 0.5: 5 + 2 = 7.
    w.RunFor(0.5, 0.1);
    EXPECT_EQ(ps->particleCount(), 7);
    // At 1.1 s the second cycle has begun and its burst at time 0 adds 5, making 12; its burst at
    // 0.5 is still to come.
    w.RunFor(0.5, 0.1);
    EXPECT_EQ(ps->particleCount(), 12) << "the next cycle bursts again";
}

// Force over lifetime is a steady acceleration in the system's space; world positions follow
// the object for local simulation and stay put for world simulation.
TEST(ParticleSystemTest, ForceAndSimulationSpace) {
    HeadlessWorld w(InlineAssetsOnly());
    ParticleSystem* ps = MakeSystem(w);
    ps->emission.enabled = false;
    ps->main.startSpeed = 0;
    ps->forceOverLifetime.enabled = true;
    ps->forceOverLifetime.zMultiplier = -10;
    ps->transform().SetEulerAngles({0, 90, 0});  // +z points along world +x
    // Emission is off, so this single particle is the one at index 0 in the checks below.
    ps->Emit(1);
    w.RunFor(0.5, 0.1);
    const Particle& p = ps->particles()[0];
    // Velocity is stored in the system's own space, so the force shows on z despite the turned
    // object. Comparing with the particle's age, not with 0.5 s, leaves the exact moment of birth
    // out of it.
    EXPECT_NEAR(p.velocity.z, -10 * p.age, 1e-4f);
    const Vector3 world = ps->WorldPosition(p);
    EXPECT_LT(world.x, -0.5f) << "pushed along the object's -z, which is world -x";
    // No frame follows the move, so WorldPosition must work from the object's present transform.
    ps->transform().SetPosition({0, 3, 0});
    EXPECT_NEAR(ps->WorldPosition(p).y, 3, 1e-4f) << "local particles move with the object";

    ParticleSystem* inWorld = MakeSystem(w, "World");
    inWorld->emission.enabled = false;
    inWorld->main.startSpeed = 0;
    inWorld->main.simulationSpace = ParticleSystemSimulationSpace::World;
    inWorld->main.gravityModifier = 1;
    inWorld->transform().SetPosition({5, 0, 0});
    inWorld->Emit(1);
    w.RunFor(0.5, 0.1);
    // The object moves after the particle was born at x = 5; a local particle would now be at -5.
    inWorld->transform().SetPosition({-5, 0, 0});
    const Vector3 q = inWorld->WorldPosition(inWorld->particles()[0]);
    EXPECT_NEAR(q.x, 5, 1e-4f) << "world particles stay where they were born";
    EXPECT_LT(q.y, -0.5f) << "and fall with gravity";
}

// The same seed gives the same particles, noise included.
TEST(ParticleSystemTest, RunsRepeatForASeed) {
    // Each run builds its own world, so the seed is the one thing that differs between calls. The
    // random speeds, the shape and the noise all feed into the positions returned.
    auto run = [](uint64_t seed) {
        HeadlessWorld::Options o = InlineAssetsOnly();
        o.seed = seed;
        HeadlessWorld w(o);
        ParticleSystem* ps = MakeSystem(w);
        ps->shape.enabled = true;
        ps->main.startSpeed = MinMaxCurve(1, 5);
        ps->noise.enabled = true;
        w.RunFor(1.0, 0.02);
        std::vector<Vector3> out;
        for (const Particle& p : ps->particles())
            out.push_back(p.position);
        return out;
    };
    const auto a = run(7), b = run(7), c = run(8);
    // Checked first, because two empty lists would also compare equal.
    ASSERT_EQ(a.size(), 10u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(ParticleSystemTest, BadSettingsAreLoadErrors) {
    HeadlessWorld w(InlineAssetsOnly());
    // The lifetime range is refused for its minimum of -1 even though its maximum is valid.
    w.AddScene("Bad", R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem", "fields": {
        "main": {"duration": 0, "startLifetime": {"mode": "TwoConstants", "constantMin": -1, "constantMax": 1}},
        "emission": {"rateOverTime": {"constant": -5}}, "shape": {"angle": 120}}}]}]})");
    EXPECT_FALSE(w.Load("Bad"));
    for (const char* text : {"main.duration must be positive", "main.startLifetime must not be negative",
                             "emission.rateOverTime must not be negative", "shape.angle must lie in 0..90"})
        EXPECT_TRUE(w.log().Contains(text)) << text << "\n" << w.errors();
}

TEST(ParticleSystemTest, DestroyedSystemsLeaveTheSimulator) {
    HeadlessWorld w(InlineAssetsOnly());
    ParticleSystem* ps = MakeSystem(w);
    auto& sim = w.world().GetSystem<ParticleSimulator>();
    EXPECT_EQ(sim.systemCount(), 1u);
    // Destruction waits for the end of the frame, so the simulator's count drops after the next
    // step.
    w.world().Destroy(&ps->gameObject());
    w.Step();
    EXPECT_EQ(sim.systemCount(), 0u);
    // One more frame runs the simulator after the removal, which would bring out a leftover
    // pointer to the destroyed system.
    w.Step();
}

}  // namespace
}  // namespace ff
