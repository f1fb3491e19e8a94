/*
 * Draws a wire sphere with the pen it is given, leaving the pen's colour at Clr.
 */
#include "game/fx/DrawGizmos.h"

namespace ff::game {

FF_REGISTER(DrawGizmos) {
    t.FF_FIELD(Clr).FF_FIELD(Radius);
}

void DrawGizmos::OnDrawGizmos(GizmoPen& pen) const {
    pen.color = Clr;
    pen.DrawWireSphere(transform().position(), Radius);
}

}  // namespace ff::game
