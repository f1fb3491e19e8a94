#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Marks an object the first-person view lights; it has no behaviour.
class FPS_UseLight : public Behaviour {
    FF_CLASS(FPS_UseLight, Behaviour)
};

}  // namespace ff::game
