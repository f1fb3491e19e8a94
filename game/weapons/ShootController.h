#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace ff::game {

class GunPropsAdjustments;
class WeaponLauncher;

// The gun-play HUD: the arrange button places the gun's parts, the held fire button asks the
// launcher for a shot every frame, and the counters and gauge follow the launcher's report.
// Bullets left reported as 0 fail the level.
class ShootController : public Behaviour {
    FF_CLASS(ShootController, Behaviour)
public:
    std::vector<Ref<GameObject>> BgList;
    int BgNum = 0;
    Ref<WeaponLauncher> weaponScript;  // the launcher registers itself
    Ref<Text> totalBullets;
    Ref<Text> RemainingBullets;
    Ref<Slider> RemainingBattery;
    int batteryLeft = 0;
    Ref<::ff::game::GunPropsAdjustments> GunPropsAdjustments;
    Ref<GameObject> ShootingHud;
    Ref<GameObject> ArrangeButton;
    Ref<GameObject> ShootButton;
    Ref<GameObject> ShootNow;
    bool IsShoot = false;
    // One controller per scene; a later one (a level reload) takes over.
    static inline Singleton<ShootController, kAlwaysOverwrite> instance{"ShootController::instance"};

    void Awake() override;
    void Update() override;

    void OnShoot(bool IsShooting);
    void OnArrange();
    void OnAssembelComplete();
    void OnBgSelect(int BgNum);
    void SetBulletCounter(int total, int remian);
    void Batery(int remain);
};

}  // namespace ff::game
