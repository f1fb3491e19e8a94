/*
 * Keeps the gun's launcher informed about its reload animation: entering the state raises
 * IsReloadingAnim and leaving it lowers the flag again. Both callbacks look the launcher up anew
 * through Launcher() and do nothing when there is none.
 */
#include "game/weapons/stateMachine.h"

#include "engine/anim/AnimatorStateInfo.h"
#include "engine/core/Services.h"
#include "game/core/PrefKeys.h"
#include "game/weapons/ShootController.h"
#include "game/weapons/WeaponLauncher.h"

namespace ff::game {

FF_REGISTER(stateMachine) {}

namespace {

// The published controller's launcher, or nullptr (no controller, none registered yet).
WeaponLauncher* Launcher() {
    return ShootController::instance ? ShootController::instance->weaponScript.get() : nullptr;
}

}  // namespace

void stateMachine::OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                                int /*layerIndex*/) {
    if (WeaponLauncher* launcher = Launcher()) launcher->IsReloadingAnim = true;
}

void stateMachine::OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& stateInfo, int /*layerIndex*/) {
    WeaponLauncher* launcher = Launcher();
    if (launcher == nullptr) return;
    launcher->IsReloadingAnim = false;
    // Leaving a state not named "Reload", or with a nonzero InfiniteBullets preference, leaves the
    // flag alone. Nothing here lowers it again, so a second reload changes nothing.
    if (stateInfo.IsName("Reload") && !launcher->IfUnlimitedBulletsGiven && Prefs::GetInt(keys::InfiniteBullets) == 0)
        launcher->IfUnlimitedBulletsGiven = true;
}

void stateMachine::OnStateMachineEnter(Animator& /*animator*/, int /*stateMachinePathHash*/) {}

void stateMachine::OnStateMachineExit(Animator& /*animator*/, int /*stateMachinePathHash*/) {}

}  // namespace ff::game
