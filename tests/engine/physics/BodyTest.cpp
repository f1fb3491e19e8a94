/*
 * Drives rigid bodies and colliders through fixed steps and checks the poses, velocities, contacts
 * and log entries that result. A test builds its scene in a fresh PhysicsFixture, changes
 * components directly, calls Steps, then reads the Transform or Rigidbody back, so nothing carries
 * over from one scene to the next. A step is 0.02 s, so 50 steps make one second, and many
 * expected numbers follow from that and a gravity of 9.81. Floor takes the height of its top
 * surface, and a ball's default radius is 0.5, so such a ball rests with its centre half a unit
 * above the number given to Floor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace ff {
namespace {

using test::PhysicsFixture;

TEST(Rigidbody, FallsOntoAFloorAndComesToRest) {
    PhysicsFixture f;
    f.Floor(0);
    Rigidbody* ball = f.Ball("Ball", {0, 3, 0}, 0.5f);
    // Ten steps are 0.2 s: the speed is then about -1.96 and the ball has dropped only about 0.2
    // of the 2.5 units to the floor, so both checks below see it in free fall. The 200 steps after
    // them leave over three seconds to settle.
    f.Steps(10);
    EXPECT_LT(ball->transform().position().y, 3.0f);
    EXPECT_LT(ball->velocity.y, -1.0f);
    f.Steps(200);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(ball->velocity.magnitude(), 0.0f, 0.05f);
    EXPECT_EQ(f.w.log().Count(LogLevel::Error), 0u) << f.w.errors();
}

// One step of each force mode on two masses, in space: the velocity change must follow the
// mode's own rule for mass and time.
TEST(Rigidbody, ForceModesChangeVelocityAsTheirNamesSay) {
    struct Case {
        ForceMode mode;
        float mass;
        float expected;  // dv after one 0.02 s step for a push of 10 along x
    };
    // The first two modes are scaled by the step and the last two are not; Force and Impulse are
    // divided by mass. For mass 4 that gives 0.05 for Force, 0.2 for Acceleration, 2.5 for Impulse
    // and 10 for VelocityChange. Mass 1 alone could not tell Force from Acceleration, or Impulse
    // from VelocityChange.
    const Case cases[] = {
        {ForceMode::Force, 1, 10 * 0.02f},
        {ForceMode::Force, 4, 10 * 0.02f / 4},
        {ForceMode::Acceleration, 1, 10 * 0.02f},
        {ForceMode::Acceleration, 4, 10 * 0.02f},
        {ForceMode::Impulse, 1, 10},
        {ForceMode::Impulse, 4, 10.0f / 4},
        {ForceMode::VelocityChange, 1, 10},
        {ForceMode::VelocityChange, 4, 10},
    };
    for (const Case& c : cases) {
        PhysicsFixture f;
        Rigidbody* rb = f.Ball("Ball", {0, 0, 0}, 0.5f, c.mass);
        rb->useGravity = false;
        f.Steps(1);
        rb->AddForce({10, 0, 0}, c.mode);
        f.Steps(1);
        EXPECT_NEAR(rb->velocity.x, c.expected, 1e-4f)
            << "mode " << static_cast<int>(c.mode) << " mass " << c.mass;
        // The force lasts one step only; the velocity stays.
        f.Steps(1);
        EXPECT_NEAR(rb->velocity.x, c.expected, 1e-4f)
            << "mode " << static_cast<int>(c.mode) << " mass " << c.mass;
    }
}

TEST(Rigidbody, KinematicBodyFollowsMovePositionAndIgnoresForcesAndGravity) {
    PhysicsFixture f;
    Rigidbody* rb = f.Ball("Mover", {0, 5, 0});
    rb->isKinematic = true;
    f.Steps(5);
    EXPECT_EQ(rb->transform().position(), (Vector3{0, 5, 0}));
    // If this push counted, 100 units a second would carry the body 2 units in the next step.
    // Landing exactly on x = 1 shows that only MovePosition acted.
    rb->AddForce({100, 0, 0}, ForceMode::VelocityChange);
    rb->MovePosition({1, 5, 0});
    f.Steps(1);
    EXPECT_EQ(rb->transform().position(), (Vector3{1, 5, 0}));
    // Further steps without a new target check that the speed implied by the move does not carry
    // the body on.
    f.Steps(3);
    EXPECT_EQ(rb->transform().position(), (Vector3{1, 5, 0}));
}

TEST(Rigidbody, KinematicBodyPushesADynamicOne) {
    PhysicsFixture f;
    Rigidbody* pusher = f.Ball("Pusher", {0, 0, 0});
    pusher->isKinematic = true;
    Rigidbody* ball = f.Ball("Ball", {1.2f, 0, 0});
    ball->useGravity = false;
    for (int i = 1; i <= 25; ++i) {
        // Targets are absolute, 0.04 apart, so the pusher travels at 2 units a second and ends at
        // x = 1. The gap between the two surfaces is 0.2, so contact comes after about five steps
        // and the remaining twenty do the pushing.
        pusher->MovePosition({0.04f * static_cast<float>(i), 0, 0});
        f.Steps(1);
    }
    EXPECT_GT(ball->transform().position().x, 1.5f);
}

TEST(Rigidbody, TransformMovedByCodeTeleportsTheBody) {
    PhysicsFixture f;
    f.Floor(0);
    Rigidbody* ball = f.Ball("Ball", {0, 0.5f, 0});
    f.Steps(50);
    ball->transform().SetPosition({5, 10, 0});
    // One step lets the simulation take the new pose while costing the ball only about 0.004 units
    // of fall, hence the 9.9 limit. Had the simulation kept its own pose, the ball would be back
    // near y = 0.5.
    f.Steps(1);
    EXPECT_NEAR(ball->transform().position().x, 5, 1e-3f);
    EXPECT_GT(ball->transform().position().y, 9.9f);
}

TEST(Rigidbody, WithoutColliderStillFallsAndDrag) {
    PhysicsFixture f;
    GameObject* go = f.Object("Bare", {0, 10, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    f.Steps(50);  // one second
    EXPECT_NEAR(rb->velocity.y, -9.81f, 0.01f);
    // Starting at 10, a second of free fall covers about 5 units, so the body is near y = 5.
    EXPECT_LT(go->transform().position().y, 6.0f);
    rb->useGravity = false;
    rb->AddForce({0, 0, 2}, ForceMode::Impulse);
    // Both pushes are made before the same step and must add up: the impulse gives 2 at once, and
    // this one, in the default mode, gives 50 * 0.02 = 1.
    rb->AddForce({0, 0, 50});
    f.Steps(1);
    EXPECT_NEAR(rb->velocity.z, 2 + 50 * 0.02f, 1e-4f);
    rb->drag = 5;
    // The magnitude still includes the falling speed of 9.81 gained before gravity was turned off,
    // so it is about 10.3 and not 3. Decay at a rate of 5 a second over 0.2 s leaves about e^-1,
    // or 0.37 of it, which clears the limit of one half.
    const float before = rb->velocity.magnitude();
    f.Steps(10);
    EXPECT_LT(rb->velocity.magnitude(), before * 0.5f);
}

TEST(Rigidbody, InterpolationKeepsThePoseBeforeTheLastStep) {
    PhysicsFixture f;
    Rigidbody* rb = f.Ball("Ball", {0, 10, 0});
    rb->interpolation = RigidbodyInterpolation::Interpolate;
    f.Steps(5);
    // The argument is a fraction of the last step: 0 gives the pose before it, 1 the pose after
    // it, and 0.5 the midpoint. The ball is falling, so the earlier pose must be the higher one.
    const Vector3 before = rb->InterpolatedPosition(0);
    const Vector3 after = rb->InterpolatedPosition(1);
    EXPECT_EQ(after, rb->transform().position());
    EXPECT_GT(before.y, after.y);
    EXPECT_NEAR(rb->InterpolatedPosition(0.5f).y, (before.y + after.y) / 2, 1e-4f);
}

TEST(Rigidbody, FrozenRotationAndAxes) {
    PhysicsFixture f;
    f.Floor(0);
    // A box dropped on an edge would topple; with its rotation frozen it stays as it is.
    BoxCollider* box = f.Box("Box", {0, 2, 0}, {1, 1, 1});
    box->transform().SetEulerAngles({0, 0, 30});
    auto* rb = box->gameObject().AddComponent<Rigidbody>();
    rb->freezeRotation = true;
    // This names only the x axis and is set after freezeRotation, so the test also checks that the
    // two settings work together and neither cancels the other.
    rb->constraints = kFreezePositionX;
    // Unfrozen, this speed would carry the box about 6 units along x in the 100 steps.
    rb->velocity = {3, 0, 0};
    f.Steps(100);
    EXPECT_NEAR(box->transform().eulerAngles().z, 30, 0.01f);
    EXPECT_NEAR(box->transform().position().x, 0, 1e-4f);
    // Held at 30 degrees, the box rests on an edge with its centre at (cos 30 + sin 30) / 2, about
    // 0.68. Being under 1 shows that it did fall, and was not simply stuck in place.
    EXPECT_LT(box->transform().position().y, 1.0f);
}

TEST(Rigidbody, BadValuesAreLoggedAndSurvived) {
    PhysicsFixture f;
    f.Floor(0);
    Rigidbody* rb = f.Ball("Ball", {0, 2, 0}, 0.5f, -3);  // non-positive mass
    rb->AddForce({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    BoxCollider* flat = f.Box("Flat", {3, 2, 0}, {0, -1, 1});
    flat->gameObject().AddComponent<Rigidbody>();
    f.Steps(100);
    EXPECT_TRUE(f.w.log().Contains("not finite"));
    EXPECT_TRUE(f.w.log().Contains("size (0, -1, 1) has an axis"));
    // The bad mass stays on the body for all 100 steps but must be reported once, not once a step.
    EXPECT_EQ(f.w.log().Count(std::string_view("mass -3")), 1u);
    EXPECT_TRUE(std::isfinite(rb->transform().position().y));
    // The ball still falls and settles at its normal height, so neither the bad mass nor the NaN
    // push spoiled its motion.
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.05f);
}

TEST(Rigidbody, PosesThatAreNotFiniteAreKeptFromBullet) {
    PhysicsFixture f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    f.Floor(0);
    BoxCollider* lost = f.Box("Lost", {nan, 0, 0}, {1, 1, 1});
    Rigidbody* ball = f.Ball("Ball", {0, 2, 0});
    f.Steps(5);
    // This NaN is set on a body already in the simulation, whereas the box above had one from the
    // start. The ball must go on from a finite pose and still reach the floor.
    ball->transform().SetPosition({0, nan, 0});
    f.Steps(100);
    EXPECT_TRUE(f.w.log().Contains("not finite"));
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
    lost->transform().SetPosition({0, 5, 0});
    f.Steps(1);
    RaycastHit hit;
    // The ray starts at y = 10 and meets the box's top at 5.5 before the ball or the floor. A hit
    // on it shows that a collider left out for its bad pose takes part again once the pose is
    // finite.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, lost);
    // An infinite radius is the largest size, and says so.
    SphereCollider* huge = f.Sphere("Huge", {0, 0, 0}, inf);
    f.Steps(1);
    EXPECT_EQ(huge->bounds().extents.x, Collider::kMaxSize);
    EXPECT_TRUE(f.w.log().Contains("radius inf is not a size"));
}

// A projectile left at mass 0 and pushed hard: Bullet would drop it from the simulation
// for good, silently.
TEST(Rigidbody, ABodyTooFastToFollowIsPutBackAndMovesAgain) {
    PhysicsFixture f;
    Rigidbody* shot = f.Ball("Shot", {0, 5, 0}, 0.1f, 0);
    shot->useGravity = false;
    f.Steps(1);
    // The quoted speed is 1000 * 0.02 / 1e-7, so a mass of 0 acts as a tiny mass here, not as an
    // immovable body.
    shot->AddForce({1000, 0, 0});  // 200 million units a second
    f.Steps(3);
    EXPECT_EQ(shot->velocity, Vector3::zero);
    EXPECT_EQ(f.w.log().Count(std::string_view("too fast to follow")), 1u) << f.w.errors();
    // Back in play: it can be placed and sent again.
    shot->transform().SetPosition({0, 5, 0});
    shot->velocity = {5, 0, 0};
    // Ten steps at 5 units a second cover exactly one unit, so the body again moves at the speed
    // it is given.
    f.Steps(10);
    EXPECT_NEAR(shot->transform().position().x, 1, 1e-3f);
}

TEST(Rigidbody, ChildColliderMovesWithTheBodyOnItsParent) {
    PhysicsFixture f;
    f.Floor(0);
    GameObject* root = f.Object("Root", {0, 3, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    // The position is in world space even with a parent given: y = 2 lies one unit below the root
    // at 3. Read as a local offset, it would put the sphere above the root.
    GameObject* child = f.Object("Foot", {0, 2, 0}, &root->transform());
    child->AddComponent<SphereCollider>()->radius = 0.5f;
    f.Steps(150);
    // The child's sphere rests on the floor, one unit below the root.
    EXPECT_NEAR(root->transform().position().y, 1.5f, 0.05f);
    EXPECT_EQ(child->GetComponent<SphereCollider>()->attachedRigidbody(), rb);
}

TEST(Rigidbody, LosingOneOfItsCollidersTheBodyRestsOnTheOther) {
    PhysicsFixture f;
    f.Floor(0);
    GameObject* root = f.Object("Root", {0, 3, 0});
    // Without this the body could topple once only the head is left; held upright, the head stays
    // straight above the root and the resting height is predictable.
    root->AddComponent<Rigidbody>()->freezeRotation = true;
    GameObject* foot = f.Object("Foot", {0, 2, 0}, &root->transform());
    foot->AddComponent<SphereCollider>()->radius = 0.5f;
    GameObject* head = f.Object("Head", {0, 4, 0}, &root->transform());
    head->AddComponent<SphereCollider>()->radius = 0.5f;
    f.Steps(150);
    EXPECT_NEAR(root->transform().position().y, 1.5f, 0.05f);
    // Only the component goes, and the foot object stays. The head is one unit above the root, so
    // when its sphere rests at 0.5 the root is at -0.5.
    Destroy(foot->GetComponent<SphereCollider>());
    f.Steps(150);
    EXPECT_NEAR(root->transform().position().y, -0.5f, 0.05f);
    Destroy(head);
    f.Steps(20);  // nothing left to hold it: it falls on its own
    // Twenty steps of free fall cover about 0.8 units, taking the root from -0.5 to about -1.3.
    EXPECT_LT(root->transform().position().y, -1.0f);
}

TEST(Rigidbody, ContinuousDetectionStopsAFastSmallBodyAtAThinWall) {
    for (auto mode : {CollisionDetectionMode::Discrete, CollisionDetectionMode::ContinuousDynamic}) {
        PhysicsFixture f;
        f.Box("Wall", {5, 0, 0}, {0.05f, 4, 4});
        Rigidbody* bullet = f.Ball("Bullet", {0, 0, 0}, 0.05f);
        bullet->useGravity = false;
        bullet->collisionDetectionMode = mode;
        // The wall spans x 4.975 to 5.025, while the bullet's centre goes from 4 to 8 in one step.
        // With a radius of 0.05 it touches the wall at neither end, so Discrete passes through and
        // only a check along the path can stop it.
        bullet->velocity = {200, 0, 0};  // four units a step
        f.Steps(5);
        if (mode == CollisionDetectionMode::Discrete) {
            EXPECT_GT(bullet->transform().position().x, 5);
        } else {
            EXPECT_LT(bullet->transform().position().x, 5);
        }
    }
}

TEST(Rigidbody, GravityIsTheWorldsAndCanBeChanged) {
    PhysicsFixture f;
    EXPECT_EQ(Physics::gravity(), (Vector3{0, -9.81f, 0}));
    Physics::SetGravity({0, 0, 5});
    Rigidbody* rb = f.Ball("Ball", {0, 0, 0});
    f.Steps(50);
    EXPECT_NEAR(rb->velocity.z, 5, 1e-3f);
    EXPECT_NEAR(rb->velocity.y, 0, 1e-6f);
    // A gravity that is not a number is refused at once, not found out body by body each step.
    Physics::SetGravity({0, std::numeric_limits<float>::quiet_NaN(), 0});
    EXPECT_EQ(Physics::gravity(), (Vector3{0, 0, 5}));
    f.Steps(10);
    // The first 50 steps gave 5, and ten more at 5 * 0.02 each add 1. Reaching 6 shows that the
    // earlier gravity stayed in force after the refusal.
    EXPECT_NEAR(rb->velocity.z, 6, 1e-3f);
    EXPECT_EQ(f.w.log().Count(LogLevel::Warning), 1u) << f.w.errors();
}

TEST(Rigidbody, ColliderAddedAtRunTimeTakesPartFromTheNextStep) {
    PhysicsFixture f;
    Rigidbody* ball = f.Ball("Ball", {0, 3, 0});
    f.Steps(40);
    EXPECT_LT(ball->transform().position().y, 0.0f);
    const float y = ball->transform().position().y;
    // The new floor's top is half a unit below the ball's lowest point. The ball falls at nearly 8
    // units a second, about 0.16 a step, so it has some three steps before it lands. At rest its
    // centre is at y - 1 + 0.5.
    f.Floor(y - 1.0f, "LateFloor");
    f.Steps(100);
    EXPECT_NEAR(ball->transform().position().y, y - 0.5f, 0.05f);
}

TEST(Rigidbody, DestroyedFloorLetsTheBodyFall) {
    PhysicsFixture f;
    BoxCollider* floor = f.Floor(0);
    Rigidbody* ball = f.Ball("Ball", {0, 0.5f, 0});
    f.Steps(20);
    Destroy(&floor->gameObject());
    f.Steps(40);
    EXPECT_LT(ball->transform().position().y, -0.5f);
}

TEST(Rigidbody, StaticColliderMovedByCodeIsHonoured) {
    PhysicsFixture f;
    BoxCollider* floor = f.Floor(0);
    Rigidbody* ball = f.Ball("Ball", {0, 0.5f, 0});
    f.Steps(20);
    // SetPosition moves the box's centre, and the floor is one unit thick, so its top is half a
    // unit higher. The ball must drop three units and settle at -3 + 0.5.
    floor->transform().SetPosition({0, -3.5f, 0});  // its top now at -3
    f.Steps(100);
    EXPECT_NEAR(ball->transform().position().y, -2.5f, 0.05f);
}

// A body asleep on a static floor costs the solver nothing, but is still on the floor: it
// keeps its contact, and it falls or follows when the floor goes or moves.
TEST(Rigidbody, ABodyAsleepOnTheFloorKeepsItsContactAndWakesWhenTheFloorChanges) {
    enum class Then { Stay, DestroyFloor, MoveFloor, DisableFloor };
    for (const Then then : {Then::Stay, Then::DestroyFloor, Then::MoveFloor, Then::DisableFloor}) {
        SCOPED_TRACE(static_cast<int>(then));
        PhysicsFixture f;
        BoxCollider* floor = f.Floor(0);
        Rigidbody* box = f.Box("Crate", {0, 0.5f, 0}, {1, 1, 1})->gameObject().AddComponent<Rigidbody>();
        f.Steps(200);
        // Asserted, because the rest of the case means nothing unless the box is really asleep
        // before the floor changes.
        ASSERT_TRUE(box->isSleeping());
        // A listener added while it sleeps still hears what happens to it.
        auto* probe = box->gameObject().AddComponent<test::PhysProbe>();
        const Vector3 rest = box->transform().position();
        switch (then) {
            case Then::Stay: break;
            case Then::DestroyFloor: Destroy(&floor->gameObject()); break;
            case Then::MoveFloor: floor->transform().SetPosition({0, -3.5f, 0}); break;
            case Then::DisableFloor: floor->SetEnabled(false); break;
        }
        f.Steps(100);
        if (then == Then::Stay) {
            EXPECT_TRUE(box->isSleeping());
            EXPECT_EQ(box->transform().position(), rest);
            // The contact began before the probe was added, yet the probe gets one Enter, and no
            // repeats over 100 steps.
            EXPECT_EQ(probe->events, (std::vector<std::string>{"CollisionEnter:Floor"}));
        } else if (then == Then::MoveFloor) {
            EXPECT_NEAR(box->transform().position().y, -2.5f, 0.05f);
        } else {
            // With the floor destroyed or disabled, two seconds of free fall cover almost 20
            // units, so a box that failed to wake cannot pass.
            EXPECT_LT(box->transform().position().y, -5.0f);
            EXPECT_EQ(probe->Count("CollisionExit:Floor"), 0);  // a collider gone sends none
        }
    }
}

// A static collider changes with its parent: moved, then scaled (its shape is built again).
TEST(Rigidbody, StaticColliderFollowsItsParent) {
    PhysicsFixture f;
    Transform& ground = f.w.world().CreateGameObject("Ground")->transform();
    BoxCollider* floor = f.Floor(0.5f);  // centred on the ground's origin
    floor->transform().SetParent(&ground);
    ground.SetLocalScale({1, 3, 1});  // its top at 1.5
    // The ball starts at its resting height, 1.5 plus its radius. If the parent's scale were
    // ignored, the top would be at 0.5 and the ball would drop.
    Rigidbody* ball = f.Ball("Ball", {0, 2, 0});
    f.Steps(20);
    EXPECT_NEAR(ball->transform().position().y, 2.0f, 0.05f);
    ground.SetPosition({0, -2, 0});  // top at -0.5
    f.Steps(100);
    EXPECT_NEAR(ball->transform().position().y, 0.0f, 0.05f);
    // The parent stays at y = -2, so the top falls from -2 + 1.5 to -2 + 0.5. The ball must follow
    // it down one unit, though only the scale changed.
    ground.SetLocalScale({1, 1, 1});  // top at -1.5
    f.Steps(100);
    EXPECT_NEAR(ball->transform().position().y, -1.0f, 0.05f);
}

}  // namespace
}  // namespace ff
