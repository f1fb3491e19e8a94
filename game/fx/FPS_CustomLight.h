#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Marks a light the first-person view treats as its own; it has no behaviour.
class FPS_CustomLight : public Behaviour {
    FF_CLASS(FPS_CustomLight, Behaviour)
};

}  // namespace ff::game
