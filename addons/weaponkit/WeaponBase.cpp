/*
 * Registers the fields shared by the kit's weapons, by name, on their base type.
 */
#include "addons/weaponkit/WeaponBase.h"

namespace ff {

FF_REGISTER(WeaponBase) {
    t.FF_FIELD(Owner)
        .FF_FIELD(TargetTag)
        .FF_FIELD(IgnoreTag)
        .FF_FIELD(RigidbodyProjectile)
        .FF_FIELD(TorqueSpeedAxis)
        .FF_FIELD(TorqueObject);
}

}  // namespace ff
