/*
 * Builds a shooting scene in code on top of a loaded level: the constructor makes the objects
 * through Make, links their fields by hand and runs the clock until the gun can fire.
 */
#include "tests/game/weapons/GunRig.h"

namespace ff::game::test {

GunRig::GunRig() {
    // EXPECT because gtest's ASSERT macros cannot be used in a constructor; after a failed load
    // the set-up still goes on.
    EXPECT_TRUE(level.Load()) << hw().errors();
    World& world = hw().world();
    system = Make("WeaponSystem").AddComponent<WeaponSystem>();
    GameObject& hud = Make("GunHud");
    total = Make("Total").AddComponent<Text>();
    left = Make("Left").AddComponent<Text>();
    gauge = Make("Gauge").AddComponent<Slider>();
    controller = hud.AddComponent<ShootController>();
    controller->totalBullets = total;
    controller->RemainingBullets = left;
    controller->RemainingBattery = gauge;
    controller->ArrangeButton = &Make("Arrange");
    controller->ShootButton = &Make("Fire");
    controller->ShootNow = &Make("ShootNow");
    controller->ShootButton->SetActive(false);
    controller->ShootNow->SetActive(false);

    shot = &Make("ShotTemplate");
    shot->SetTag("Shot");
    Projectile* projectile = shot->AddComponent<Projectile>();
    projectile->Speed = 50;
    projectile->HitOperation = "onHealhtCheck";
    shot->SetActive(false);

    GameObject& gun = Make("Gun");
    launcher = gun.AddComponent<WeaponLauncher>();
    launcher->Missile = shot;
    launcher->OnActive = true;
    // Start: the launcher registers and fills the gauge; the clock passes the first interval.
    hw().RunFor(0.22);
    (void)world;
}

GameObject& GunRig::Make(const std::string& name, const Vector3& at) {
    GameObject* go = hw().world().CreateGameObject(name);
    go->transform().SetPosition(at);
    return *go;
}

int GunRig::ShotsOut() {
    int out = 0;
    // Groups as (go != shot && active) ? 1 : 0, so the template never counts, even switched on:
    // five active copies and one inactive give 5.
    for (GameObject* go : hw().world().FindGameObjectsWithTag("Shot")) out += go != shot && go->activeInHierarchy() ? 1 : 0;
    return out;
}

}  // namespace ff::game::test
