/*
 * Registers the component's one object reference, which it carries purely as data.
 */
#include "game/fx/TurnAlert.h"

namespace ff::game {

FF_REGISTER(TurnAlert) {
    t.FF_FIELD(TurnCarrier);
}

}  // namespace ff::game
