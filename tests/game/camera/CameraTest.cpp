#include <gtest/gtest.h>

#include <string>

#include "game/camera/CameraController.h"
#include "game/camera/CameraIndexChange.h"
#include "game/camera/SmoothFollowCamera.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

std::string Json(const Vector3& v) {
    return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

// The chase camera on /Cam following /Target, which starts at `at` turned by `turn`;
// `fields` are the controller's own. One 0.02 s frame is one physics step.
struct ChaseWorld {
    HeadlessWorld w;
    Transform* target = nullptr;
    Transform* cam = nullptr;

    explicit ChaseWorld(const std::string& fields, Vector3 at = {}, Vector3 turn = {}) {
        w.AddScene("Chase", R"({"objects": [{"name": "Target", "position": )" + Json(at) +
                                R"(, "rotation": )" + Json(turn) + R"(},
            {"name": "Cam", "position": [30, 30, 30], "components": [{"type": "Camera"},
                {"type": "CameraController", "fields": {"target": "/Target")" +
                                (fields.empty() ? "" : ", " + fields) + "}}]}]}");
        w.world().scenes().LoadScene("Chase");
        w.Step(0);  // loads and starts without a physics step
        target = &w.Find("/Target")->transform();
        cam = &w.Find("/Cam")->transform();
    }
    CameraController& controller() { return *w.Get<CameraController>("/Cam"); }
    // The camera's forward points at p.
    float AngleTo(const Vector3& p) const { return Vector3::Angle(cam->forward(), p - cam->position()); }
};

TEST(CameraControllerTest, StartsBehindTheTargetAndEasesATenthOfTheGapEachStep) {
    ChaseWorld c("");
    ExpectNear(c.cam->position(), {0, 2, -5});  // the start's snap, from (30, 30, 30)
    EXPECT_EQ(CameraController::Static.get(), &c.controller());
    c.controller().SetMiningPosition();  // the same, with a level view
    ExpectNear(c.cam->position(), {0, 2, -5});
    ExpectNear(c.cam->eulerAngles(), {0, 0, 0});
    c.w.Step(0.02);
    ExpectNear(c.cam->position(), {0, 2, -5});
    EXPECT_LT(c.AngleTo({0, 0, 0}), 0.01f);

    c.target->SetPosition({0, 0, 10});
    c.w.Step(0.02);
    ExpectNear(c.cam->position(), {0, 2, -4});  // 10 % of the 10 units to the new goal
    c.w.Step(0.02, 200);
    ExpectNear(c.cam->position(), {0, 2, 5});
    EXPECT_LT(c.AngleTo({0, 0, 10}), 0.01f);
}

// The target turned 90 degrees: the start snaps into its axes whatever useRotation says; the
// goal and the look point then follow its axes, or stay in world axes.
TEST(CameraControllerTest, OffsetsFollowTheTargetsAxesOrTheWorlds) {
    struct Case {
        bool useRotation;
        Vector3 settled;
        Vector3 lookedAt;
    };
    for (const Case& k : {Case{true, {-1, 2, 5}, {10, 1, 5}}, Case{false, {4, 2, 0}, {4, 1, 11}}}) {
        SCOPED_TRACE(k.useRotation);
        ChaseWorld c(std::string(R"("lookAtOffset": [0, 1, 6], "useRotation": )") +
                         (k.useRotation ? "true" : "false"),
                     {4, 0, 5}, {0, 90, 0});
        ExpectNear(c.cam->position(), {-1, 2, 5});
        c.w.Step(0.02, 300);
        ExpectNear(c.cam->position(), k.settled);
        EXPECT_LT(c.AngleTo(k.lookedAt), 0.05f);
        EXPECT_NEAR(c.cam->right().y, 0, 1e-4f);  // looked at with world up: level
    }
}

// On a slope the view rolls with the target (the camera's right comes to lie along the
// target's), a quarter of the way each step; without tilting the view stays level.
TEST(CameraControllerTest, TiltWithSlopesRollsTheViewWithTheTarget) {
    for (bool tilt : {true, false}) {
        SCOPED_TRACE(tilt);
        ChaseWorld c(std::string(R"("tiltWithSlopes": )") + (tilt ? "true" : "false"), {}, {0, 0, 20});
        c.controller().SetMiningPosition();
        c.w.Step(0.02);
        const float firstStep = Vector3::Angle(c.cam->right(), c.target->right());
        c.w.Step(0.02, 60);
        if (tilt) {
            EXPECT_GT(firstStep, 5);  // one step is not all the way
            EXPECT_LT(Vector3::Angle(c.cam->right(), c.target->right()), 0.5f);
        } else {
            EXPECT_NEAR(c.cam->right().y, 0, 1e-4f);
        }
    }
}

TEST(CameraControllerTest, AMissingTargetIsLoggedOnceNotEveryStep) {
    HeadlessWorld w;
    w.AddScene("Chase", R"({"objects": [{"name": "Cam", "components": [{"type": "CameraController"}]}]})");
    ASSERT_TRUE(w.Load("Chase"));
    w.Step(0.02, 50);
    EXPECT_EQ(w.log().Count(LogLevel::Error), 2u) << w.errors();  // the start and the steps
    EXPECT_TRUE(w.log().Contains("target")) << w.errors();
}

// Yaw 350 wanted from 10: the short way through 0, not round through 180; the height eases
// at heightDamping per second and the camera stays `distance` behind on the ground plane.
TEST(SmoothFollowCameraTest, TurnsTheShortWayAcrossTheSeamAndEasesItsHeight) {
    HeadlessWorld w;
    w.AddScene("Trail", R"({"objects": [
        {"name": "Target", "position": [2, 1, 3], "rotation": [0, 350, 0]},
        {"name": "Cam", "rotation": [0, 10, 0], "components": [{"type": "SmoothFollowCamera",
            "fields": {"target": "/Target", "distance": 10, "height": 5}}]}]})");
    w.world().scenes().LoadScene("Trail");
    w.Step(0.05);  // both dampings: 3 x 0.05 = 0.15 of the way
    const Transform& cam = w.Find("/Cam")->transform();
    EXPECT_NEAR(cam.eulerAngles().y, 7, 0.01f);
    EXPECT_NEAR(cam.position().y, 0.9f, 1e-3f);
    const Vector3 back = Quaternion::Euler(0, 7, 0) * Vector3::forward;
    EXPECT_NEAR(cam.position().x, 2 - back.x * 10, 1e-3f);
    EXPECT_NEAR(cam.position().z, 3 - back.z * 10, 1e-3f);
    EXPECT_LT(Vector3::Angle(cam.forward(), Vector3{2, 1, 3} - cam.position()), 0.01f);
    w.Step(0.05, 200);
    EXPECT_NEAR(cam.eulerAngles().y, 350, 0.01f);
    EXPECT_NEAR(cam.position().y, 6, 1e-3f);

    // Without a target it stays where it is, quietly.
    w.Get<SmoothFollowCamera>("/Cam")->target = nullptr;
    const Vector3 before = cam.position();
    w.Step(0.05, 5);
    ExpectNear(cam.position(), before, 0);
    EXPECT_EQ(w.errors(), "");
}

std::string CameraSwitchScene(const std::string& cameras) {
    std::string objects;
    for (const char* name : {"Front", "Side", "Top"})
        objects += std::string(R"({"name": ")") + name + R"(", "components": [{"type": "Camera"}]}, )";
    return R"({"objects": [)" + objects + R"({"name": "Switch", "components": [
        {"type": "CameraIndexChange", "fields": {"cameras": [)" + cameras + "]}}]}]}";
}

// Start shows the first camera alone; C and the button's operation step through the others
// and back to the first, one camera active each time, each said in the log.
TEST(CameraIndexChangeTest, CyclesThroughTheCamerasOneAtATime) {
    HeadlessWorld w;
    w.AddScene("Cams", CameraSwitchScene(R"("/Front", "/Side", "/Top")"));
    ASSERT_TRUE(w.Load("Cams")) << w.errors();
    auto active = [&] {
        std::string on;
        for (const char* name : {"Front", "Side", "Top"})
            if (w.Find(std::string("/") + name)->activeSelf()) on += name;
        return on;
    };
    auto& change = *w.Get<CameraIndexChange>("/Switch");
    EXPECT_EQ(active(), "Front");
    EXPECT_TRUE(w.log().Contains("Camera with name: Front, is now enabled"));

    w.Press(KeyCode::C);
    w.Step();
    w.Release(KeyCode::C);
    w.Step();
    EXPECT_EQ(active(), "Side");
    EXPECT_EQ(change.currentCamera(), 1);
    change.changeCamera();
    EXPECT_EQ(active(), "Top");
    change.changeCamera();
    EXPECT_EQ(active(), "Front");
    EXPECT_EQ(change.currentCamera(), 0);
    EXPECT_EQ(w.log().Count("C button has been pressed. Switching to the next camera"), 3u);
    EXPECT_EQ(w.log().Count("Camera with name: Front, is now enabled"), 2u);
    EXPECT_EQ(w.errors(), "");
}

TEST(CameraIndexChangeTest, AnEmptyListChangesNothing) {
    HeadlessWorld w;
    w.AddScene("Cams", CameraSwitchScene(""));
    ASSERT_TRUE(w.Load("Cams")) << w.errors();
    w.Get<CameraIndexChange>("/Switch")->changeCamera();
    EXPECT_TRUE(w.Find("/Front")->activeSelf() && w.Find("/Side")->activeSelf());
    EXPECT_FALSE(w.log().Contains("C button"));
    EXPECT_EQ(w.errors(), "");
}

}  // namespace
}  // namespace ff::game
