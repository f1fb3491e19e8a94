/*
 * Registers a marker type that has no fields to load.
 */
#include "game/fx/FPS_CustomLight.h"

namespace ff::game {

FF_REGISTER(FPS_CustomLight) {}

}  // namespace ff::game
