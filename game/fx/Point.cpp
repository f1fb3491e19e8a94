/*
 * Registers the links and index that describe one path node.
 */
#include "game/fx/Point.h"

namespace ff::game {

FF_REGISTER(Point) {
    t.FF_FIELD(NextPoint).FF_FIELD(Parent).FF_FIELD(MyIndex);
}

}  // namespace ff::game
