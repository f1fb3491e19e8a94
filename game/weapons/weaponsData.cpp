/*
 * Registers the memberless weaponsData type with an empty registration body.
 */
#include "game/weapons/weaponsData.h"

namespace ff::game {

FF_REGISTER(weaponsData) {}

}  // namespace ff::game
