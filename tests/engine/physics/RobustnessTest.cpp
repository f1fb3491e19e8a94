#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace ff {
namespace {

using test::PhysicsFixture;
using test::PhysProbe;

TEST(IgnoreCollision, BodiesPassThroughWhileIgnoredAndMeetAgainAfter) {
    PhysicsFixture f;
    BoxCollider* floor = f.Floor(0);
    auto* floorProbe = floor->gameObject().AddComponent<PhysProbe>();
    Rigidbody* ball = f.Ball("Ball", {0, 0.5f, 0});
    Collider& ballCollider = *ball->GetComponent<Collider>();
    f.Steps(100);  // at rest, asleep, the pair made long ago
    ASSERT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    Physics::IgnoreCollision(*floor, ballCollider);
    EXPECT_TRUE(f.physics().GetIgnoreCollision(ballCollider, *floor));
    ball->WakeUp();
    f.Steps(5);
    EXPECT_LT(ball->transform().position().y, 0.49f);  // sinking into the floor
    Physics::IgnoreCollision(*floor, ballCollider, false);
    f.Steps(100);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);  // pushed back out and resting
    // Two bodies head on pass through each other and say nothing.
    Rigidbody* a = f.Ball("A", {-3, 5, 0});
    Rigidbody* b = f.Ball("B", {3, 5, 0});
    auto* aProbe = a->gameObject().AddComponent<PhysProbe>();
    a->useGravity = b->useGravity = false;
    a->velocity = {5, 0, 0};
    b->velocity = {-5, 0, 0};
    Physics::IgnoreCollision(*a->GetComponent<Collider>(), *b->GetComponent<Collider>());
    f.Steps(60);
    EXPECT_GT(a->transform().position().x, 2.5f);
    EXPECT_LT(b->transform().position().x, -2.5f);
    EXPECT_TRUE(aProbe->events.empty());
    EXPECT_EQ(floorProbe->Count("CollisionEnter:Ball"), 2);  // once at the start, once after
}

// Two behaviours of one size, one deaf to physics: the allocator tends to put the second
// where the first was freed.
class QuietProbe : public Behaviour {
public:
    int count = 0;
    void Update() override { ++count; }
};
class EarProbe : public Behaviour {
public:
    int count = 0;
    void OnTriggerEnter(Collider& /*other*/) override { ++count; }
};

TEST(Triggers, AListenerAddedInPlaceOfAFreedBehaviourHearsTheEntry) {
    PhysicsFixture f;
    BoxCollider* zone = f.Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* quiet = zone->gameObject().AddComponent<QuietProbe>();
    f.Ball("Ball", {0, 0, 0}, 0.25f)->useGravity = false;
    f.Steps(2);  // the pair touches with nobody listening
    Destroy(quiet);
    f.Steps(1);  // freed at the end of this frame
    auto* ear = zone->gameObject().AddComponent<EarProbe>();
    f.Steps(2);
    EXPECT_EQ(ear->count, 1);
}

}  // namespace
}  // namespace ff
