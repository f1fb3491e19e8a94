#include "game/play/PlayerMotor.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

// A player on a wide floor, seen by a main camera turned `viewYaw` degrees (pitched down
// `viewPitch`); `extra` adds objects to the scene.
struct WalkWorld : HeadlessWorld {
    Transform* player = nullptr;
    PlayerMotor* motor = nullptr;

    explicit WalkWorld(float viewYaw = 0, const std::string& extra = "", Vector3 start = {},
                       float viewPitch = 20) {
        auto n = [](float v) { return std::to_string(v); };
        AddScene("Walk", R"({"objects": [
            {"name": "Camera", "tag": "MainCamera", "rotation": [)" + n(viewPitch) + ", " + n(viewYaw) +
                               R"(, 0], "components": [{"type": "Camera"}]},
            {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]},)" +
                               extra + R"(
            {"name": "Player", "position": [)" + n(start.x) + ", " + n(start.y) + ", " + n(start.z) +
                               R"(], "components": [
                {"type": "CharacterController", "fields": {"radius": 0.35, "height": 1.8, "center": [0, 0.98, 0]}},
                {"type": "PlayerMotor"}]}]})");
        EXPECT_TRUE(Load("Walk")) << errors();
        player = &Find("/Player")->transform();
        motor = Get<PlayerMotor>("/Player");
    }
    // Holds the movement axes at (h, v), as the stick does, for `seconds`.
    Vector3 Push(float h, float v, double seconds) {
        const Vector3 from = player->position();
        world().input().SetAxisValue("Horizontal", h);
        world().input().SetAxisValue("Vertical", v);
        RunFor(seconds);
        world().input().ClearAxisValue("Horizontal");
        world().input().ClearAxisValue("Vertical");
        return player->position() - from;
    }
};

void ExpectDirection(const Vector3& moved, const Vector3& expected) {
    EXPECT_GT(moved.magnitude(), 1);
    EXPECT_LT(Vector3::Angle(moved, expected), 1) << moved.x << ", " << moved.y << ", " << moved.z;
}

// Up on the stick is away from the camera, right is the camera's right, whichever way the
// camera looks, also straight down; the body turns to face the way it walks.
TEST(PlayerMotorTest, WalksRelativeToTheViewAndFacesTheWayItGoes) {
    struct Case {
        float yaw;
        float pitch;
        Vector2 push;
        Vector3 expected;
    };
    for (const Case& c : {Case{0, 20, {0, 1}, {0, 0, 1}}, Case{90, 20, {0, 1}, {1, 0, 0}},
                          Case{90, 20, {1, 0}, {0, 0, -1}}, Case{180, 20, {-1, 1}, {1, 0, -1}},
                          Case{0, 90, {0, 1}, {0, 0, 1}}}) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << " pitch " << c.pitch);
        WalkWorld w(c.yaw, "", {}, c.pitch);
        w.RunFor(0.2);
        const Vector3 moved = w.Push(c.push.x, c.push.y, 1);
        ExpectDirection(moved, c.expected);
        EXPECT_NEAR(moved.y, 0, 0.02f);
        EXPECT_LT(Vector3::Angle(w.player->forward(), c.expected), 1);
    }
}

// A light push walks, a full one runs, a thumb resting on the stick does not move it.
TEST(PlayerMotorTest, ThePushSetsTheSpeedFromStandingThroughWalkingToRunning) {
    WalkWorld w;
    w.RunFor(0.2);
    struct Case {
        float push;
        float speed;
    };
    for (const Case& c : {Case{0.03f, 0}, Case{0.35f, 1.25f}, Case{0.7f, 2.5f}, Case{1, 5.5f}}) {
        SCOPED_TRACE(c.push);
        EXPECT_NEAR(w.motor->SpeedFor(c.push), c.speed, 1e-4f);
        w.Push(0, c.push, 0.2);  // turned and up to speed
        EXPECT_NEAR(w.Push(0, c.push, 1).z, c.speed, 0.05f);
    }
}

// Dropped from 3 units it falls under gravity and comes to rest standing on the floor.
TEST(PlayerMotorTest, GravityPullsItDownOntoTheGround) {
    WalkWorld w(0, "", {0, 3, 0});
    w.RunFor(0.3);
    EXPECT_NEAR(w.player->position().y, 3 - 0.5f * 9.81f * 0.3f * 0.3f, 0.15f);
    EXPECT_LT(w.motor->verticalSpeed(), -2);
    w.RunFor(1);
    EXPECT_NEAR(w.player->position().y, 0, 0.1f);
    EXPECT_TRUE(w.Get<CharacterController>("/Player")->isGrounded());
    // Standing still, it stays put.
    const Vector3 standing = w.player->position();
    w.RunFor(1);
    EXPECT_LT(Vector3::Distance(w.player->position(), standing), 1e-3f);
}

// A wall stops it at its face; pushed along it at a slant, it slides along the wall.
TEST(PlayerMotorTest, AWallStopsItAndItSlidesAlongIt) {
    WalkWorld w(0, R"({"name": "Wall", "position": [0, 1, 3], "components": [
        {"type": "BoxCollider", "fields": {"size": [20, 2, 0.5]}}]},)");
    w.RunFor(0.2);
    w.Push(0, 1, 2);
    EXPECT_NEAR(w.player->position().z, 3 - 0.25f - 0.35f, 0.1f);
    const Vector3 slid = w.Push(1, 1, 1);
    EXPECT_GT(slid.x, 2);
    EXPECT_LT(w.player->position().z, 2.75f - 0.35f + 0.01f);
}

// It walks up a gentle ramp and down again on its feet; a slope past the controller's limit
// is a wall.
TEST(PlayerMotorTest, ItClimbsAGentleSlopeButNotASteepOne) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (const Case& c : {Case{20, true}, Case{60, false}}) {
        SCOPED_TRACE(c.degrees);
        const std::string ramp = R"({"name": "Ramp", "position": [0, 0, 6], "rotation": [)" +
                                 std::to_string(-c.degrees) + R"(, 0, 0], "components": [
            {"type": "BoxCollider", "fields": {"size": [6, 0.2, 8]}}]},)";
        WalkWorld w(0, ramp);
        w.RunFor(0.2);
        w.Push(0, 1, 1.5);
        if (c.climbs) {
            EXPECT_GT(w.player->position().y, 0.8f);
            w.Push(0, 1, 2);  // over the top and off its far edge
            EXPECT_NEAR(w.player->position().y, 0, 0.1f);
        } else {
            EXPECT_LT(w.player->position().y, 0.3f);
        }
    }
}

// The player that comes on is the one the chase camera follows.
TEST(PlayerMotorTest, ThePlayerThatComesOnIsFollowedByTheChaseCamera) {
    HeadlessWorld w;
    std::string players;
    for (const char* name : {"A", "B"})
        players += std::string(R"(, {"name": ")") + name + R"(", "active": false, "components": [
            {"type": "CharacterController"}, {"type": "PlayerMotor", "fields": {"followCamera": "/Camera"}}]})";
    w.AddScene("Two", R"({"objects": [{"name": "Camera", "components": [{"type": "Camera"},
        {"type": "CameraController", "fields": {"target": "/A"}}]})" + players + "]}");
    ASSERT_TRUE(w.Load("Two")) << w.errors();
    w.Find("/B")->SetActive(true);
    EXPECT_EQ(w.Get<CameraController>("/Camera")->target.get(), w.Find("/B"));
}

}  // namespace
}  // namespace ff::game
