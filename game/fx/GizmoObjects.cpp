/*
 * Draws one marker, a facing ray and a wire shape, through the pen it is given.
 */
#include "game/fx/GizmoObjects.h"

namespace ff::game {

FF_REGISTER(GizmoObjects) {
    t.FF_FIELD(GColor).FF_FIELD(GSize).FF_FIELD(shape);
}

void GizmoObjects::OnDrawGizmos(GizmoPen& pen) const {
    const Transform& t = transform();
    pen.color = GColor;
    pen.DrawRay(t.position(), t.forward() * 0.5f);
    // With GSize 2, a cube of side 2 is scaled by 2 and measures 4.
    pen.matrix = Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one * GSize);
    if (shape == Shape::Cube)
        pen.DrawWireCube(Vector3::zero, Vector3::one * GSize);
    else
        pen.DrawWireSphere(Vector3::zero, GSize);
}

}  // namespace ff::game
