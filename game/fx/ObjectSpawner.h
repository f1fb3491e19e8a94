#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// A spawn point placed in levels; it spawns nothing itself (kept so the scenes that name it load).
class ObjectSpawner : public Behaviour {
    FF_CLASS(ObjectSpawner, Behaviour)
};

}  // namespace ff::game
