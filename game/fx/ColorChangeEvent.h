#pragma once

#include "engine/math/Color.h"
#include "game/fx/GameEvent.h"

namespace ff::game {

// Raised with the new colour when a colour picker changes.
class ColorChangeEvent : public GameEvent<Color> {};

}  // namespace ff::game
