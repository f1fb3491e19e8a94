/*
 * Links the gun-play buttons to the gun and shows its ammunition. OnShoot only stores whether the
 * button is held, and Update turns that into one Shoot call per frame, leaving the rate of fire to
 * the launcher. The launcher reports back through SetBulletCounter, which hands the bullets left
 * to Batery.
 */
#include "game/weapons/ShootController.h"

#include <string>

#include "game/play/gameManager.h"
#include "game/weapons/GunPropsAdjustments.h"
#include "game/weapons/WeaponLauncher.h"

namespace ff::game {

FF_REGISTER(ShootController) {
    t.FF_FIELD(BgList)
        .FF_FIELD(BgNum)
        .FF_FIELD(weaponScript)
        .FF_FIELD(totalBullets)
        .FF_FIELD(RemainingBullets)
        .FF_FIELD(RemainingBattery)
        .FF_FIELD(batteryLeft)
        .FF_FIELD(GunPropsAdjustments)
        .FF_FIELD(ShootingHud)
        .FF_FIELD(ArrangeButton)
        .FF_FIELD(ShootButton)
        .FF_FIELD(ShootNow)
        .FF_FIELD(IsShoot)
        .FF_OP(OnShoot)
        .FF_OP(OnArrange)
        .FF_OP(OnAssembelComplete)
        .FF_OP(OnBgSelect)
        .FF_OP(SetBulletCounter)
        .FF_OP(Batery);
}

namespace {

// Logs an unset reference by its field name and returns, so one missing button does not keep the
// next ones from switching.
void SetActive(const Ref<GameObject>& object, bool active, const char* field) {
    if (GameObject* go = object.get()) {
        go->SetActive(active);
    } else {
        Debug::LogError(std::string("ShootController: ") + field + " is not set");
    }
}

}  // namespace

void ShootController::Awake() { instance.Claim(*this); }

void ShootController::Update() {
    // The launcher fills weaponScript in its own Start, so it can still be empty here.
    if (IsShoot && weaponScript) weaponScript->Shoot();
}

void ShootController::OnShoot(bool IsShooting) { IsShoot = IsShooting; }

void ShootController::OnArrange() {
    // The field hides the class of the same name, so the type has to be written fully qualified.
    if (::ff::game::GunPropsAdjustments* gun = GunPropsAdjustments.get()) {
        gun->OnSetPosition();
    } else {
        Debug::LogError("Assign *GunPropsAdjustments* in ShootController");
    }
}

void ShootController::OnAssembelComplete() {
    SetActive(ShootButton, true, "ShootButton");
    SetActive(ArrangeButton, false, "ArrangeButton");
    SetActive(ShootNow, true, "ShootNow");
}

// The argument picks, not the field (it shares the field's name in the bindings).
void ShootController::OnBgSelect(int chosen) {
    // All are hidden before the index is checked, so a refused index leaves no background showing.
    for (const Ref<GameObject>& bg : BgList)
        if (GameObject* go = bg.get()) go->SetActive(false);
    // The range tests come before the lookup: with 3 entries 0 to 2 pass, and an unset entry among
    // them is refused too.
    if (chosen < 0 || chosen >= static_cast<int>(BgList.size()) || !BgList[static_cast<std::size_t>(chosen)]) {
        Debug::LogError("ShootController: no background " + std::to_string(chosen) + " of " +
                        std::to_string(BgList.size()));
        return;
    }
    BgList[static_cast<std::size_t>(chosen)]->SetActive(true);
}

void ShootController::SetBulletCounter(int total, int remian) {
    if (totalBullets) totalBullets->text = std::to_string(total);
    if (RemainingBullets) RemainingBullets->text = std::to_string(remian);
    Batery(remian);
}

void ShootController::Batery(int remain) {
    batteryLeft = remain;
    if (RemainingBattery) RemainingBattery->SetValue(static_cast<float>(remain));
    if (batteryLeft == 0 && gameManager::instance) gameManager::instance->OnLevelFail();
}

}  // namespace ff::game
