/*
 * Registers GunAdjustment for reflection, with no fields or operations listed.
 */
#include "game/weapons/GunAdjustment.h"

namespace ff::game {

FF_REGISTER(GunAdjustment) {}

}  // namespace ff::game
