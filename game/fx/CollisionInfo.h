#pragma once

#include "engine/physics/RaycastHit.h"

namespace ff::game {

// What an event about a hit passes on: the ray cast's hit.
struct CollisionInfo {
    RaycastHit Hit;
};

}  // namespace ff::game
