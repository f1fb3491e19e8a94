/*
 * Registers a placement marker type that has no fields to load.
 */
#include "game/fx/ObjectSpawner.h"

namespace ff::game {

FF_REGISTER(ObjectSpawner) {}

}  // namespace ff::game
