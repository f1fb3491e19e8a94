#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// A path marker that level designers see while placing it and players never do: its own
// renderer is switched off before its first frame.
class Waypoint : public Behaviour {
    FF_CLASS(Waypoint, Behaviour)
public:
    void Start() override;
};

}  // namespace ff::game
