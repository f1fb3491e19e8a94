#include "game/fx/FPS_UseLight.h"

namespace ff::game {

FF_REGISTER(FPS_UseLight) {}

}  // namespace ff::game
