#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace ff {

class WeaponBase;

// Keeps one weapon of a set active: the chosen one taken up (a launcher sets its `OnActive`),
// the others put away and their objects hidden.
class WeaponSwitcher : public Behaviour {
    FF_CLASS(WeaponSwitcher, Behaviour)
public:
    std::vector<Ref<WeaponBase>> Weapons;
    int CurrentWeapon = 0;

    void Start() override;
    // Out of range is logged and changes nothing.
    void SwitchTo(int index);
    void Next();
};

}  // namespace ff
