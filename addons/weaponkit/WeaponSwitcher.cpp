/*
 * Takes up one weapon of the list and puts the rest away, at start, by index or by stepping to the
 * next.
 */
#include "addons/weaponkit/WeaponSwitcher.h"

#include <string>

#include "addons/weaponkit/WeaponBase.h"

namespace ff {

FF_REGISTER(WeaponSwitcher) {
    t.FF_FIELD(Weapons).FF_FIELD(CurrentWeapon).FF_OP(SwitchTo).FF_OP(Next);
}

void WeaponSwitcher::Start() { SwitchTo(CurrentWeapon); }

void WeaponSwitcher::SwitchTo(int index) {
    if (index < 0 || index >= static_cast<int>(Weapons.size())) {
        Debug::LogError("WeaponSwitcher: no weapon " + std::to_string(index) + " of " +
                        std::to_string(Weapons.size()));
        return;
    }
    CurrentWeapon = index;
    for (int i = 0; i < static_cast<int>(Weapons.size()); ++i) {
        WeaponBase* weapon = Weapons[static_cast<std::size_t>(i)].get();
        if (weapon == nullptr) continue;
        // The weapon is told first, so its handler runs before this call changes whether the
        // object is active.
        weapon->SetWeaponActive(i == index);
        weapon->gameObject().SetActive(i == index);
    }
}

void WeaponSwitcher::Next() {
    // Wraps round: with 3 weapons, index 2 gives (2 + 1) % 3 = 0. The empty check avoids a modulo
    // by zero.
    if (!Weapons.empty()) SwitchTo((CurrentWeapon + 1) % static_cast<int>(Weapons.size()));
}

}  // namespace ff
