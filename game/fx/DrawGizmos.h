#pragma once

#include "engine/core/Engine.h"
#include "game/fx/GizmoPen.h"

namespace ff::game {

// A sphere of `Radius` at its position in `Clr`, drawn only in the debug gizmo pass.
class DrawGizmos : public Behaviour {
    FF_CLASS(DrawGizmos, Behaviour)
public:
    Color Clr;
    float Radius = 0;

    void OnDrawGizmos(GizmoPen& pen) const;
};

}  // namespace ff::game
