#include "game/fx/TimeHandler.h"

namespace ff::game {

FF_REGISTER(TimeHandler) {}

}  // namespace ff::game
