#pragma once

#include <string>

#include "addons/weaponkit/Projectile.h"
#include "addons/weaponkit/WeaponSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/weapons/GunPropsAdjustments.h"
#include "game/weapons/ShootController.h"
#include "game/weapons/WeaponLauncher.h"
#include "tests/game/play/GunLevelFixture.h"

namespace ff::game::test {

// A gun level that is playing, with the gun-play HUD and a gun added: the controller with its
// counters, gauge and buttons, the weapon system, and a launcher at the origin looking along
// +z whose projectile template (tag "Shot", 50 units a second, hits call onHealhtCheck) sits
// inactive in the scene.
struct GunRig {
    GunLevelWorld level;
    ShootController* controller = nullptr;
    WeaponLauncher* launcher = nullptr;
    WeaponSystem* system = nullptr;
    GameObject* shot = nullptr;
    Text* total = nullptr;
    Text* left = nullptr;
    Slider* gauge = nullptr;

    GunRig();
    HeadlessWorld& hw() { return level.hw(); }
    bool failed() { return level.manager().gameStatus == GameStatus::GameOver; }
    GameObject& Make(const std::string& name, const Vector3& at = Vector3::zero);
    // The template's copies that are out (in flight or resting where they were placed).
    int ShotsOut();
};

}  // namespace ff::game::test
