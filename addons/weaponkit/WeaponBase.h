#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace ff {

// What every weapon of the kit shares: who holds it, what it may hit, and how its shots fly.
// A game's launcher derives from it and fires as it likes.
class WeaponBase : public Behaviour {
    FF_CLASS(WeaponBase, Behaviour)
public:
    Ref<GameObject> Owner;               // the holder; its own tag is never a target
    std::vector<std::string> TargetTag;  // tags the weapon locks on to and damages
    std::vector<std::string> IgnoreTag;  // tags its shots pass through
    bool RigidbodyProjectile = true;     // push projectiles that have a body with a force
    Vector3 TorqueSpeedAxis = Vector3::zero;
    Ref<GameObject> TorqueObject;  // spun after each shot (a barrel, a drum)

    // The switcher's call when this weapon is taken up (true) or put away (false).
    virtual void SetWeaponActive(bool /*active*/) {}
};

}  // namespace ff
