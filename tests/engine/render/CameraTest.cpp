/*
 * Checks the camera's mappings between world, viewport and screen by going there and back, by
 * comparing them with the matrices, and by pixel positions worked out by hand. It then covers
 * which camera is found as main or current, and which settings stop a scene from loading. Every
 * test builds its own headless world, and those that depend on the screen's size set it in that
 * world before mapping any point.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRegistry.h"
#include "engine/render/Screen.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace ff {
namespace {

// The label becomes the end of the test's name, where GoogleTest accepts only letters, digits and
// underscores and wants no duplicates.
struct Projection {
    const char* label;
    bool orthographic;
};

class CameraRoundTripTest : public ::testing::TestWithParam<Projection> {};

// A point seen on screen lies on the ray back through that pixel, and the pixel with its depth
// gives the point again, from a camera that is moved and turned.
TEST_P(CameraRoundTripTest, WorldToScreenAndBackThroughTheRay) {
    HeadlessWorld w(InlineAssetsOnly());
    w.world().GetSystem<ScreenSize>().Set(540, 960);
    GameObject* go = w.world().CreateGameObject("Cam");
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = GetParam().orthographic;
    cam->fieldOfView = 50;
    cam->orthographicSize = 6;
    go->transform().SetPosition({1, 2, -10});
    go->transform().SetEulerAngles({10, 20, 0});

    const Vector3 forward = go->transform().forward();
    const Vector3 points[] = {{0, 0, 0}, {3, -1, 4}, {-2, 5, 20}, {1.5f, 2.5f, 1}};
    for (const Vector3& p : points) {
        const Vector3 s = cam->WorldToScreenPoint(p);
        // The z of a screen point is its depth along the view direction, not its distance from the
        // camera, which is larger for points off the axis.
        EXPECT_NEAR(s.z, Vector3::Dot(p - go->transform().position(), forward), 1e-3f)
            << "depth on the view axis";
        ExpectNear(cam->ScreenToWorldPoint(s), p, 1e-3f);

        const Ray ray = cam->ScreenPointToRay(s);
        const Vector3 toPoint = p - ray.origin;
        // Gives the length of the point's offset along the ray. GetPoint at that length returns
        // the point only if it really lies on the ray.
        const float along = Vector3::Dot(toPoint, ray.direction);
        EXPECT_GT(along, 0) << "the ray runs away from the camera towards the point";
        ExpectNear(ray.GetPoint(along), p, 1e-3f);
        // The ray starts on the near plane.
        EXPECT_NEAR(Vector3::Dot(ray.origin - go->transform().position(), forward), cam->nearClipPlane,
                    1e-4f);
    }
}

// The matrices the player draws with put points where WorldToViewportPoint says.
TEST_P(CameraRoundTripTest, MatricesAgreeWithTheScreenMapping) {
    HeadlessWorld w(InlineAssetsOnly());
    GameObject* go = w.world().CreateGameObject("Cam");
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = GetParam().orthographic;
    go->transform().SetPosition({-3, 1, 2});
    go->transform().SetEulerAngles({-15, 140, 5});

    // Vectors are multiplied from the right, so the world-to-camera matrix applies first and the
    // projection second.
    const Matrix4x4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
    // Twelve units ahead and then shifted, so the point is off centre and a swapped or mirrored
    // axis would show.
    const Vector3 p = go->transform().position() + go->transform().forward() * 12 + Vector3{1, -2, 0.5f};
    const Vector4 clip = vp * Vector4{p.x, p.y, p.z, 1};
    const Vector3 viewport = cam->WorldToViewportPoint(p);
    // Dividing by w gives -1 to 1 across the view, and the viewport runs from 0 to 1: -1 becomes
    // 0, 0 becomes 0.5 and 1 becomes 1.
    EXPECT_NEAR(viewport.x, 0.5f + 0.5f * clip.x / clip.w, 1e-4f);
    EXPECT_NEAR(viewport.y, 0.5f + 0.5f * clip.y / clip.w, 1e-4f);
    const Vector3 inView = cam->worldToCameraMatrix().MultiplyPoint3x4(p);
    // Camera space has z growing forwards, so it equals the viewport's depth without a change of
    // sign.
    EXPECT_NEAR(inView.z, viewport.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Projections, CameraRoundTripTest,
                         ::testing::Values(Projection{"Perspective", false},
                                           Projection{"Orthographic", true}),
                         [](const auto& p) { return std::string(p.param.label); });

// Pixels count from the bottom-left; the view's half height is tan(fov / 2) at one unit of depth
// or the orthographic size, and its width follows the screen's aspect.
TEST(CameraTest, ScreenPointsInPixelsFromTheBottomLeft) {
    HeadlessWorld w(InlineAssetsOnly());
    w.world().GetSystem<ScreenSize>().Set(200, 100);
    auto* cam = w.world().CreateGameObject("Cam")->AddComponent<Camera>();
    // tan(45°) is 1, so at depth 5 the half height is 5, and the 2:1 screen makes the half width
    // 10.
    cam->fieldOfView = 90;
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {100, 50, 5});
    ExpectNear(cam->WorldToScreenPoint({5, 0, 5}), {150, 50, 5});  // half of the half width of 10
    ExpectNear(cam->WorldToScreenPoint({0, -5, 5}), {100, 0, 5});

    cam->orthographic = true;
    cam->orthographicSize = 5;
    ExpectNear(cam->WorldToScreenPoint({10, 5, 3}), {200, 100, 3});
    // Without perspective the depth has no effect on the position: the corner stays at pixel (0,
    // 0) even at depth 30.
    ExpectNear(cam->WorldToScreenPoint({-10, -5, 30}), {0, 0, 30});
    // Pixel (0, 100) is the top left corner, so the ray starts at x = -10, y = 5 on the near plane
    // and runs parallel to the view.
    const Ray ray = cam->ScreenPointToRay({0, 100, 0});
    ExpectNear(ray.origin, {-10, 5, cam->nearClipPlane});
    ExpectNear(ray.direction, Vector3::forward);
}

// The main camera is the first enabled one on an active object tagged "MainCamera", and
// follows the cameras as they are switched, retagged and destroyed.
TEST(CameraTest, MainCameraIsTheFirstActiveEnabledTaggedOne) {
    HeadlessWorld w(InlineAssetsOnly());
    // Each object but Main fails one condition: Side has no tag, Off has its camera disabled, and
    // Spare is inactive.
    w.AddScene("Cams", R"({"objects": [
        {"name": "Side", "components": [{"type": "Camera"}]},
        {"name": "Off", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {"enabled": false}}]},
        {"name": "Main", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"name": "Spare", "tag": "MainCamera", "active": false, "components": [{"type": "Camera"}]}
    ]})");
    ASSERT_TRUE(w.Load("Cams")) << w.errors();
    auto* main = w.Get<Camera>("/Main");
    auto* side = w.Get<Camera>("/Side");
    auto* spare = w.Get<Camera>("/Spare");
    EXPECT_EQ(Camera::main(), main);
    // Side and Main count, since the tag plays no part here; the disabled and the inactive camera
    // are left out.
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    EXPECT_EQ(Camera::current(), side) << "nothing drawn: the first enabled camera";
    w.world().GetSystem<CameraRegistry>().SetCurrent(main);
    EXPECT_EQ(Camera::current(), main);

    main->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr) << "the others are switched off, inactive or untagged";
    spare->gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), spare);
    side->gameObject().SetTag("MainCamera");
    // Spare is still eligible, but Side comes before it, so retagging alone changes the answer.
    EXPECT_EQ(Camera::main(), side) << "the tag is read when asked";
    side->SetEnabled(false);
    EXPECT_EQ(Camera::main(), spare);
    w.world().Destroy(&spare->gameObject());
    w.Step();
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(CameraTest, BadSettingsAreLoadErrors) {
    HeadlessWorld w(InlineAssetsOnly());
    w.AddScene("Bad", R"({"objects": [
        {"name": "A", "components": [{"type": "Camera", "fields": {"fieldOfView": 0}}]},
        {"name": "B", "components": [{"type": "Camera", "fields": {"orthographic": true, "orthographicSize": -1}}]},
        {"name": "C", "components": [{"type": "Camera", "fields": {"nearClipPlane": 5, "farClipPlane": 1}}]}
    ]})");
    // The messages expected below come from different objects, so loading must go on after the
    // first bad camera and report the others too.
    EXPECT_FALSE(w.Load("Bad"));
    EXPECT_TRUE(w.log().Contains("/A")) << w.errors();
    EXPECT_TRUE(w.log().Contains("fieldOfView must lie between 0 and 180")) << w.errors();
    EXPECT_TRUE(w.log().Contains("orthographicSize must be positive")) << w.errors();
    EXPECT_TRUE(w.log().Contains("farClipPlane (1.000000) must lie beyond nearClipPlane")) << w.errors();
}

}  // namespace
}  // namespace ff
