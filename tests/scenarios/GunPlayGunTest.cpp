#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "addons/weaponkit/CameraShake.h"
#include "addons/weaponkit/WeaponSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenOverlay.h"
#include "game/core/PrefKeys.h"
#include "game/core/SceneCatalogue.h"
#include "game/weapons/GunPropsAdjustments.h"
#include "game/weapons/ShootController.h"
#include "game/weapons/WeaponLauncher.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

bool Drawn(const ScreenOverlay& overlay, const Ref<Texture>& texture) {
    return std::any_of(overlay.drawn().begin(), overlay.drawn().end(),
                       [&](const OverlayTexture& o) { return o.texture.get() == texture.get(); });
}

// The gun of the shipped level: assembled with the arrange button, then held fire shoots
// pooled projectiles with a muzzle flash, kicks the scene's own camera, and the launcher
// draws its crosshair and the lock-on marks of a creature ahead over the picture.
TEST(GunPlayGunTest, TheAssembledGunFiresShakesTheCameraAndMarksItsTarget) {
    HeadlessWorld w;
    w.world().GetSystem<ScreenSize>().Set(540, 960);
    w.world().prefs().SetInt(keys::FirstPlay, 1);
    w.world().prefs().SetInt(keys::Demo, 1);
    w.world().prefs().SetInt(keys::Level_Number, 2);
    ASSERT_TRUE(w.Load(std::string(scenes::kGunPlay))) << w.errors();
    w.RunFor(0.5);
    ASSERT_TRUE(ShootController::instance);
    ShootController& controller = *ShootController::instance;
    ASSERT_TRUE(controller.weaponScript);
    WeaponLauncher& launcher = *controller.weaponScript;
    for (int part = 0; part < 3; ++part) {
        controller.OnArrange();
        w.RunFor(1.1);
    }
    ASSERT_TRUE(controller.GunPropsAdjustments->AssemleCompleted);

    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    CameraShake* shake = camera->GetComponent<CameraShake>();
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(CameraShake::instance.get(), shake);

    // A creature 12 m straight ahead of the gun, well inside the lock-on cone.
    GameObject* wolf = w.world().CreateGameObject("Wolf");
    wolf->SetTag("Enemy");
    wolf->transform().SetPosition(launcher.transform().position() + launcher.transform().forward() * 12);
    launcher.Unlock();  // the lock comes TimeToLock seconds from now

    const Vector3 before = camera->transform().localPosition();
    controller.OnShoot(true);
    w.Step();
    w.Step();
    controller.OnShoot(false);
    EXPECT_GT(shake->kick().magnitude(), 0);
    EXPECT_FALSE(camera->transform().localPosition() == before);
    WeaponSystem& pool = *WeaponSystem::instance;
    EXPECT_GE(pool.inUse(), 2);  // the shot and its muzzle flash
    GameObject* flash = nullptr;
    for (Transform* child : launcher.MissileOuter[0]->children())
        if (child->gameObject().name().starts_with("MuzzleFlash")) flash = &child->gameObject();
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->activeInHierarchy());

    const ScreenOverlay& overlay = w.world().GetSystem<ScreenOverlay>();
    EXPECT_TRUE(Drawn(overlay, launcher.CrosshairTexture));
    EXPECT_TRUE(Drawn(overlay, launcher.TargetLockOnTexture));
    EXPECT_FALSE(Drawn(overlay, launcher.TargetLockedTexture));
    EXPECT_FALSE(launcher.target);
    // Locked once the lock time has passed; then it wears the locked mark instead.
    w.RunFor(2.2);
    EXPECT_EQ(launcher.target.get(), wolf);
    EXPECT_TRUE(Drawn(overlay, launcher.TargetLockedTexture));
    // Once the shaking has died away the camera is back where its own code puts it.
    w.RunFor(1.5);
    EXPECT_LT(shake->kick().magnitude(), 1e-3f);
}

}  // namespace
}  // namespace ff::game
