/*
 * Disables the marker's renderer at start; an object without one is left alone.
 */
#include "game/fx/Waypoint.h"

#include "engine/render/Renderer.h"

namespace ff::game {

FF_REGISTER(Waypoint) {}

void Waypoint::Start() {
    if (auto* renderer = GetComponent<Renderer>()) renderer->SetEnabled(false);
}

}  // namespace ff::game
