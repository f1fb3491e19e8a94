/*
 * Registers MaterialType and exposes its surface kind to reflection.
 */
#include "game/weapons/MaterialType.h"

namespace ff::game {

FF_REGISTER(MaterialType) { t.FF_FIELD(TypeOfMaterial); }

}  // namespace ff::game
