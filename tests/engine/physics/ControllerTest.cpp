#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace ff {
namespace {

using test::PhysicsFixture;
using test::PhysProbe;

// Walks with its own gravity each frame, as the game's creatures do.
class WalkerProbe : public PhysProbe {
public:
    Vector3 direction = Vector3::zero;
    float speed = 2;
    float fall = 0;
    int lastFlags = 0;
    void Update() override {
        auto* cc = GetComponent<CharacterController>();
        const float dt = world().time().deltaTime();
        lastFlags = cc->Move({direction.x * speed * dt, fall * dt, direction.z * speed * dt});
        fall = cc->isGrounded() ? -1.0f : fall - 9.81f * dt;
    }
};

struct WalkFixture : PhysicsFixture {
    CharacterController* cc = nullptr;
    WalkerProbe* walker = nullptr;
    // A platform 10 wide (x in -5..5), top at y = 0; the walker stands on it at x = 0.
    WalkFixture() {
        Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
        GameObject* go = Object("Walker", {0, 1.1f, 0});
        cc = go->AddComponent<CharacterController>();
        cc->radius = 0.5f;
        cc->height = 2;
        walker = go->AddComponent<WalkerProbe>();
        Steps(20);
    }
    [[nodiscard]] Vector3 pos() const { return cc->transform().position(); }
};

TEST(CharacterController, StandsOnTheGroundThenWalksOffALedgeAndFalls) {
    WalkFixture f;
    EXPECT_TRUE(f.cc->isGrounded());
    EXPECT_NEAR(f.pos().y, 1.0f + f.cc->skinWidth, 0.01f);
    f.walker->direction = {1, 0, 0};
    while (f.pos().x < 4.0f)
        f.Steps(1);
    EXPECT_TRUE(f.cc->isGrounded());
    EXPECT_NEAR(f.pos().y, 1.0f + f.cc->skinWidth, 0.01f);
    // Past the edge (5) by more than the radius: nothing below.
    while (f.pos().x < 5.7f)
        f.Steps(1);
    f.Steps(2);
    EXPECT_FALSE(f.cc->isGrounded());
    const float y = f.pos().y;
    f.Steps(25);
    EXPECT_FALSE(f.cc->isGrounded());
    EXPECT_LT(f.pos().y, y - 1.0f);
    EXPECT_EQ(f.w.log().Count(LogLevel::Error), 0u) << f.w.errors();
}

TEST(CharacterController, StopsAtAWallAndSlidesAlongIt) {
    WalkFixture f;
    f.Box("Wall", {3, 1, 0}, {1, 4, 20});
    f.walker->direction = {1, 0, 0};
    f.Steps(150);
    // Wall face at 2.5; the capsule keeps its skin away.
    EXPECT_NEAR(f.pos().x, 2.5f - 0.5f - f.cc->skinWidth, 0.02f);
    EXPECT_NE(f.walker->lastFlags & kCollidedSides, 0);
    EXPECT_TRUE(f.cc->isGrounded());
    // Pushing into it at an angle slides along, never through.
    f.walker->direction = Vector3{1, 0, 1}.normalized();
    const float z = f.pos().z;
    f.Steps(50);
    EXPECT_GT(f.pos().z, z + 1.0f);
    EXPECT_LT(f.pos().x, 2.0f);
    // A very long single move does not tunnel either.
    f.cc->Move({50, 0, 0});
    EXPECT_LT(f.pos().x, 2.0f);
}

TEST(CharacterController, ClimbsStepsUpToStepOffset) {
    struct Case {
        float step;
        bool climbs;
    };
    for (const Case& c : {Case{0.2f, true}, Case{0.5f, false}}) {
        WalkFixture f;
        f.cc->stepOffset = 0.3f;
        f.Box("Step", {4, c.step / 2, 0}, {4, c.step, 10});
        f.walker->direction = {1, 0, 0};
        f.Steps(150);
        if (c.climbs) {
            EXPECT_GT(f.pos().x, 3.0f) << c.step;
            EXPECT_NEAR(f.pos().y, 1.0f + c.step + f.cc->skinWidth, 0.02f) << c.step;
            EXPECT_TRUE(f.cc->isGrounded()) << c.step;
        } else {
            EXPECT_LT(f.pos().x, 1.6f) << c.step;
            EXPECT_NEAR(f.pos().y, 1.0f + f.cc->skinWidth, 0.02f) << c.step;
        }
    }
}

TEST(CharacterController, WalksUpRampsWithinTheSlopeLimitOnly) {
    for (float degrees : {20.0f, 60.0f}) {
        WalkFixture f;
        BoxCollider* ramp = f.Box("Ramp", {4, 0, 0}, {6, 0.2f, 6});
        ramp->transform().SetEulerAngles({0, 0, degrees});  // rising towards +x
        f.walker->direction = {1, 0, 0};
        f.Steps(150);
        if (degrees < f.cc->slopeLimit) {
            EXPECT_GT(f.pos().x, 5.5f);
            EXPECT_GT(f.pos().y, 1.6f);
            EXPECT_TRUE(f.cc->isGrounded());
        } else {
            EXPECT_LT(f.pos().x, 4.0f);
            EXPECT_LT(f.pos().y, 1.4f);
        }
    }
}

TEST(CharacterController, WhatItTouchesArrivesAsCollisionsAndTriggers) {
    WalkFixture f;
    BoxCollider* wall = f.Box("Wall", {3, 1, 0}, {1, 4, 20});
    auto* wallProbe = wall->gameObject().AddComponent<PhysProbe>();
    BoxCollider* zone = f.Box("Zone", {1.5f, 1, 0}, {1, 2, 2}, true);
    auto* zoneProbe = zone->gameObject().AddComponent<PhysProbe>();
    EXPECT_EQ(f.walker->Count("CollisionEnter:Ground"), 1);
    f.walker->direction = {1, 0, 0};
    f.Steps(150);
    EXPECT_EQ(f.walker->Count("CollisionEnter:Wall"), 1);
    EXPECT_EQ(wallProbe->Count("CollisionEnter:Walker"), 1);
    EXPECT_EQ(f.walker->Count("TriggerEnter:Zone"), 1);
    EXPECT_EQ(zoneProbe->Count("TriggerEnter:Walker"), 1);
    EXPECT_EQ(f.walker->Count("CollisionExit:Ground"), 0);
    // Back away: the wall and the zone are left once.
    f.walker->direction = {-1, 0, 0};
    f.Steps(100);
    EXPECT_EQ(f.walker->Count("CollisionExit:Wall"), 1);
    EXPECT_EQ(wallProbe->Count("CollisionExit:Walker"), 1);
    EXPECT_EQ(f.walker->Count("TriggerExit:Zone"), 1);
    EXPECT_EQ(f.walker->Count("CollisionEnter:Wall"), 1);
}

TEST(CharacterController, FramesFasterThanTheStepCountEachTouchOnce) {
    WalkFixture f;
    f.Box("Wall", {3, 1, 0}, {1, 4, 20});
    f.walker->direction = {1, 0, 0};
    f.w.Step(0.005, 600);  // four moves per fixed step
    EXPECT_EQ(f.walker->Count("CollisionEnter:Wall"), 1);
    EXPECT_EQ(f.walker->Count("CollisionExit:Ground"), 0);
    EXPECT_EQ(f.walker->Count("CollisionExit:Wall"), 0);
    EXPECT_NEAR(f.pos().x, 2.5f - 0.5f - f.cc->skinWidth, 0.02f);
    EXPECT_TRUE(f.cc->isGrounded());
}

TEST(CharacterController, ABodyThrownAtItCollidesAndStops) {
    WalkFixture f;
    Rigidbody* ball = f.Ball("Ball", {-4, 1, 0}, 0.3f);
    auto* ballProbe = ball->gameObject().AddComponent<PhysProbe>();
    ball->useGravity = false;
    ball->velocity = {8, 0, 0};
    f.Steps(50);
    EXPECT_LT(ball->transform().position().x, -0.5f);
    EXPECT_EQ(ballProbe->Count("CollisionEnter:Walker"), 1);
    EXPECT_EQ(f.walker->Count("CollisionEnter:Ball"), 1);
    EXPECT_NEAR(f.pos().x, 0, 1e-4f);  // moved by its own code only
}

TEST(CharacterController, PushedOutOfABodyThatLandsOnItAndIgnoresItsOwnColliders) {
    WalkFixture f;
    // A trigger of its own, as the player carries: it never reports itself.
    GameObject* sensor = f.Object("Sensor", f.pos(), &f.cc->transform());
    sensor->AddComponent<SphereCollider>()->isTrigger = true;
    GameObject* hat = f.Object("Hat", f.pos() + Vector3{0, 1.2f, 0}, &f.cc->transform());
    hat->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    f.walker->direction = {1, 0, 0};
    f.Steps(20);
    EXPECT_GT(f.pos().x, 0.5f);
    EXPECT_EQ(f.walker->Count("TriggerEnter:Sensor"), 0);
    EXPECT_EQ(f.walker->Count("CollisionEnter:Hat"), 0);
    // Teleported into a box: it comes out at the next move instead of sticking.
    f.walker->direction = Vector3::zero;
    f.Box("Crate", f.pos() + Vector3{0.6f, 0, 0}, {1, 1, 1});
    f.Steps(5);
    f.walker->direction = {-1, 0, 0};
    const float x = f.pos().x;
    f.Steps(10);
    EXPECT_LT(f.pos().x, x - 0.3f);
}

TEST(CharacterController, SettingsThatAreNotNumbersAndHugeMovesAreSurvived) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    PhysicsFixture f;
    f.Floor(0);
    GameObject* go = f.Object("Walker", {0, 1.5f, 0});
    auto* cc = go->AddComponent<CharacterController>();
    cc->skinWidth = nan;
    cc->slopeLimit = nan;
    auto* walker = go->AddComponent<WalkerProbe>();
    f.Steps(30);
    // Used as their defaults: it lands and stands on the floor, its skin away.
    EXPECT_TRUE(f.w.log().Contains("is not a number")) << f.w.errors();
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(go->transform().position().y, 1 + CharacterController::kDefaultSkinWidth, 0.01f);
    // Finite moves too long for the world are cut to the longest a ray goes.
    walker->SetEnabled(false);
    cc->Move({1e30f, 0, 0});
    EXPECT_NEAR(go->transform().position().x, 1e5f, 1);
    for (int i = 0; i < 3; ++i)
        cc->Move({3e38f, 3e38f, -3e38f});
    const Vector3 p = go->transform().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    f.Steps(3);
    go->transform().SetPosition({0, 1.5f, 0});
    walker->SetEnabled(true);
    f.Steps(30);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_EQ(f.w.log().Count(LogLevel::Error), 0u) << f.w.errors();
}

// The creatures' ground check: a short ray down from the middle of the collider's bounds.
TEST(CharacterController, BoundsStayUprightAndAGroundRayFromTheirCentreSeesTheFloor) {
    WalkFixture f;
    Collider* collider = f.cc->GetComponent<Collider>();  // the controller is the object's collider
    ASSERT_EQ(collider, f.cc);
    for (const Vector3& euler : {Vector3{0, 45, 0}, Vector3{90, 0, 0}, Vector3{30, 200, -70}}) {
        f.cc->transform().SetEulerAngles(euler);
        const Bounds b = collider->bounds();
        EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f) << euler.y;
        EXPECT_NEAR(b.extents.y, 1.0f, 1e-5f) << euler.y;
        EXPECT_NEAR(b.extents.z, 0.5f, 1e-5f) << euler.y;
        EXPECT_EQ(b.center, f.pos()) << euler.y;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(b.center, Vector3::down, hit, b.extents.y + 0.2f)) << euler.y;
        EXPECT_EQ(hit.collider->gameObject().name(), "Ground") << euler.y;
    }
}

}  // namespace
}  // namespace ff
