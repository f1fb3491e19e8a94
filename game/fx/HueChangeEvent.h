#pragma once

#include "game/fx/GameEvent.h"

namespace ff::game {

// Raised with the new hue (0..1) when a hue slider changes.
class HueChangeEvent : public GameEvent<float> {};

}  // namespace ff::game
