/*
 * Checks physics as scene and prefab files describe it, from loading the fields to the simulated
 * result, and the debug lines drawn for colliders. The loading tests register JSON text with a
 * headless world, load it, compare the fields of the components found by path, then step the world
 * to show that the loaded values take effect. The drawing test builds its shapes in code and
 * counts the lines of one step.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/DebugDraw.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace ff {

// A game-side class holding physics values and links as scene fields.
class PhysFieldProbe : public Behaviour {
    FF_CLASS(PhysFieldProbe, Behaviour)
public:
    ForceMode push = ForceMode::Force;
    CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
    // Typed to the base class, so a link in a scene may point at any kind of collider; the test
    // below links a sphere.
    Ref<Collider> attackZone;
    Ref<Rigidbody> body;
};

// The field names listed here are the keys that a scene's "fields" block uses, so renaming a
// member means changing the JSON below too.
FF_REGISTER(PhysFieldProbe) {
    t.FF_FIELD(push)
        .FF_FIELD(detection)
        .FF_FIELD(attackZone)
        .FF_FIELD(body);
}

namespace {

TEST(PhysicsScene, GameFieldsHoldForceModesAndLinksToAnyKindOfCollider) {
    HeadlessWorld w;
    w.AddScene("PhysFields", R"({"objects": [
        {"name": "Zone", "components": [{"type": "SphereCollider", "fields": {"isTrigger": true}}]},
        {"name": "Crate", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]},
        {"name": "Shooter", "components": [{"type": "PhysFieldProbe", "fields": {"push": "VelocityChange",
            "detection": "ContinuousDynamic", "attackZone": "/Zone", "body": "/Crate"}}]}
    ]})");
    ASSERT_TRUE(w.Load("PhysFields")) << w.errors();
    auto* probe = w.Get<PhysFieldProbe>("/Shooter");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->push, ForceMode::VelocityChange);
    EXPECT_EQ(probe->detection, CollisionDetectionMode::ContinuousDynamic);
    EXPECT_EQ(probe->attackZone.get(), w.Get<SphereCollider>("/Zone"));
    // Read before the push, so the check measures only what the push and one step of gravity add.
    const float before = probe->body->velocity.y;
    probe->body->AddForce({0, 3, 0}, probe->push);
    probe->attackZone->SetEnabled(false);  // what a creature's attack toggles do
    w.Step(0.02);
    // VelocityChange adds 3 whatever the mass, and one step of gravity takes off 9.81 * 0.02 =
    // 0.1962, so the crate gains about 2.804.
    EXPECT_NEAR(probe->body->velocity.y, before + 3 - 9.81f * 0.02f, 1e-3f);
    // A mode name that is not one is an error of the file, named.
    w.AddScene("PhysBadMode", R"({"objects": [
        {"name": "Shooter", "components": [{"type": "PhysFieldProbe", "fields": {"push": "Shove"}}]}]})");
    EXPECT_FALSE(w.Load("PhysBadMode"));
    EXPECT_TRUE(w.log().Contains("Shove")) << w.errors();
}

// What level designers write: every physics field from a scene file, prefabs included.
TEST(PhysicsScene, FieldsLoadFromSceneFilesAndPrefabCopiesTakePart) {
    HeadlessWorld w;
    // The sphere's centre is raised by its own radius, 0.25, so its lowest point is the object's
    // origin and a resting ball has y = 0.
    w.AddPrefab("prefabs/PhysBall", R"({"object": {"name": "PhysBall", "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.25, "center": [0, 0.25, 0]}},
        {"type": "Rigidbody", "fields": {"mass": 2, "drag": 0.5, "angularDrag": 1, "useGravity": true,
            "isKinematic": false, "constraints": 112, "collisionDetectionMode": "ContinuousDynamic",
            "interpolation": "Interpolate", "velocity": [1, 0, 0]}}]}})");
    w.AddScene("PhysScene", R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [
            {"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
        {"name": "Zone", "position": [0, 5, 0], "layer": "Water", "components": [
            {"type": "CapsuleCollider", "fields": {"isTrigger": true, "radius": 1, "height": 4, "direction": 2}}]},
        {"prefab": "prefabs/PhysBall", "name": "Ball", "position": [0, 3, 0]},
        {"name": "Walker", "position": [5, 1.1, 0], "components": [
            {"type": "CharacterController", "fields": {"radius": 0.4, "height": 1.8, "slopeLimit": 50,
                "stepOffset": 0.2, "skinWidth": 0.05, "minMoveDistance": 0}}]},
        {"name": "Link", "position": [0, 8, 5], "components": [
            {"type": "BoxCollider"}, {"type": "Rigidbody"},
            {"type": "HingeJoint", "fields": {"connectedBody": null, "anchor": [0, 0.5, 0], "axis": [1, 0, 0],
                "useLimits": true, "limits": {"min": -10, "max": 10},
                "useMotor": false, "motor": {"targetVelocity": 0, "force": 0},
                "useSpring": true, "spring": {"spring": 5, "damper": 1, "targetPosition": 0}}}]}
    ]})");
    ASSERT_TRUE(w.Load("PhysScene")) << w.errors();
    auto* rb = w.Get<Rigidbody>("/Ball");
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->collisionDetectionMode, CollisionDetectionMode::ContinuousDynamic);
    EXPECT_EQ(rb->interpolation, RigidbodyInterpolation::Interpolate);
    // The file gives the constraints as the plain number 112, which has to equal the combined flag
    // for all three rotation axes.
    EXPECT_EQ(rb->constraints, kFreezeRotation);
    auto* zone = w.Get<CapsuleCollider>("/Zone");
    EXPECT_EQ(zone->direction, 2);
    // Direction 2 lays the capsule along z, so its height of 4 reaches 2 each way from the centre.
    EXPECT_NEAR(zone->bounds().extents.z, 2, 1e-5f);
    // 150 steps are 3 s, ample for a fall of 3 units that takes under a second without drag.
    w.Step(0.02, 150);
    // The copy of the prefab fell and rests on the floor with its sphere's offset centre.
    EXPECT_NEAR(rb->transform().position().y, 0, 0.03f);
    // The start velocity of 1 along x comes from the prefab; had it been lost, the ball would have
    // dropped straight down.
    EXPECT_GT(rb->transform().position().x, 0.1f);
    // Compared exactly: with rotation frozen, sliding over the floor must not turn the ball at
    // all.
    EXPECT_EQ(rb->transform().eulerAngles(), (Vector3{0, 0, 0}));
    RaycastHit hit;
    // The zone is a trigger on the Water layer, so the ray needs both that mask and Collide to see
    // it. It starts at z = -5 and meets the capsule's end at z = -2, hence the distance of 3.
    EXPECT_TRUE(Physics::Raycast({0, 5, -5}, {0, 0, 1}, hit, 10, Layers::GetMask({"Water"}),
                                 QueryTriggerInteraction::Collide));
    EXPECT_NEAR(hit.distance, 3, 1e-3f);
    EXPECT_EQ(w.log().Count(LogLevel::Error), 0u) << w.errors();
    EXPECT_EQ(w.log().Count(LogLevel::Warning), 0u) << w.errors();
}

TEST(PhysicsDebugLines, CollidersAreDrawnOnlyWhenAsked) {
    test::PhysicsFixture f;
    f.Box("Box", {0, 0, 0}, {1, 2, 3});
    f.Sphere("Ball", {3, 0, 0}, 0.5f);
    f.Object("Pill", {6, 0, 0})->AddComponent<CapsuleCollider>();
    auto& lines = f.world().GetSystem<DebugDraw>();
    // This flag alone draws nothing; the DebugDraw system has to be enabled as well, which the two
    // steps below show one after the other.
    f.physics().drawColliderLines = true;
    f.Steps(1);
    EXPECT_TRUE(lines.lines().empty());  // the debug lines are off
    lines.SetEnabled(true);
    f.Steps(1);
    // The total expected next is 12 + 48 + 32 + 4 = 96, with 16 segments to a ring. A change to
    // the ring detail changes it.
    ASSERT_FALSE(lines.lines().empty());
    // 12 box edges, 3 sphere rings, 2 capsule rings and 4 side lines.
    EXPECT_EQ(lines.lines().size(), 12u + 3 * 16 + 2 * 16 + 4);
    // Only lines starting at x < 0.6 count, which keeps the box, ending at x = 0.5, and leaves out
    // the ball, starting at 2.5. The box is 2 high around y = 0, so its top is at 1.
    float top = -1e9f;
    for (const DebugDraw::Line& l : lines.lines())
        if (l.from.x < 0.6f) top = std::max(top, l.from.y);
    EXPECT_NEAR(top, 1, 1e-4f);  // the box's top edge
}

}  // namespace
}  // namespace ff
