#pragma once

namespace ff {
class World;
}

namespace ff::game {

// The debug gizmo pass, run by the player after each frame when asked (--gizmos): every
// enabled GizmoObjects and DrawGizmos on an active object adds its shapes to the frame's
// debug lines (collected from then on). A normal run never calls it, so gizmos cost nothing.
void DrawSceneGizmos(World& world);

}  // namespace ff::game
