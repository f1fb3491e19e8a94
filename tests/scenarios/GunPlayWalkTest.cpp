#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animation.h"
#include "engine/render/Screen.h"
#include "engine/ui/OnScreenStick.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraController.h"
#include "game/core/PrefKeys.h"
#include "game/core/SceneCatalogue.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

// The gun level as a player starts it: portrait screen, the first player equipped.
class GunPlayWalk : public ::testing::Test {
protected:
    void SetUp() override {
        w.world().GetSystem<ScreenSize>().Set(540, 960);
        ASSERT_TRUE(w.Load(std::string(scenes::kGunPlay))) << w.errors();
        w.RunFor(0.5);  // the player settles on the ground
        player = &w.Find("/Players/Player0")->transform();
        camera = &w.Find("/MainCamera")->transform();
        start = player->position();
    }

    HeadlessWorld w;
    Transform* player = nullptr;
    Transform* camera = nullptr;
    Vector3 start;
};

// W held for 2 s walks the player away from the camera on the ground, its legs swing, and the
// chase camera keeps the same distance behind.
TEST_F(GunPlayWalk, HoldingWWalksAwayFromTheCameraAndTheCameraFollows) {
    ASSERT_TRUE(w.Find("/Players/Player0")->activeInHierarchy());
    EXPECT_NEAR(start.y, 0, 0.1);
    const float behind = start.z - camera->position().z;
    w.Press(KeyCode::W);
    w.RunFor(1);
    EXPECT_TRUE(w.Get<Animation>("/Players/Player0")->IsPlaying("Walk"));
    EXPECT_GT(Quaternion::Angle(w.Find("/Players/Player0/LegL")->transform().localRotation(),
                                w.Find("/Players/Player0/LegR")->transform().localRotation()),
              10);
    w.RunFor(1);
    w.Release(KeyCode::W);
    const Vector3 end = player->position();
    EXPECT_GT(end.z - start.z, 5);
    EXPECT_NEAR(end.x, start.x, 0.5);
    EXPECT_NEAR(end.y, 0, 0.1);
    w.RunFor(1.5);
    EXPECT_NEAR(player->position().z - camera->position().z, behind, 0.5);
    EXPECT_TRUE(w.Get<Animation>("/Players/Player0")->IsPlaying("Idle"));
    EXPECT_EQ(w.errors(), "");
}

// Walking back for long enough ends at the wall along the ground's edge, not beyond it.
TEST_F(GunPlayWalk, TheBoundaryWallStopsThePlayer) {
    w.Press(KeyCode::S);
    w.RunFor(8);
    const float wallFace = w.Find("/Environment/Bounds/South")->transform().position().z + 0.25f;
    EXPECT_GT(player->position().z, wallFace + 0.3f);
    EXPECT_LT(player->position().z, wallFace + 0.6f);
    EXPECT_NEAR(player->position().y, 0, 0.1);
}

// The stick on the HUD: held at its top edge it walks the player forward; let go, it stops.
TEST_F(GunPlayWalk, TheOnScreenStickWalksThePlayer) {
    auto* stick = w.Get<OnScreenStick>("/Canvas/HUD/Controls/Stick");
    ASSERT_NE(stick, nullptr);
    const Rect r = stick->screenRect();
    w.SetMouse({r.center().x, r.yMax() - 1});
    w.MouseButton(0, true);
    w.RunFor(1);
    EXPECT_GT(stick->value().y, 0.9f);
    EXPECT_GT(player->position().z - start.z, 2);
    w.MouseButton(0, false);
    w.RunFor(0.2);
    const Vector3 stopped = player->position();
    w.RunFor(0.5);
    EXPECT_LT(Vector3::Distance(player->position(), stopped), 0.01f);
    EXPECT_EQ(w.world().input().GetAxis("Vertical"), 0);
}

}  // namespace
}  // namespace ff::game
