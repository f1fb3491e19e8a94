/*
 * Writes TimeScale to the game-wide Time in Start; nothing here restores it.
 */
#include "game/fx/AutoTimeScale.h"

namespace ff::game {

FF_REGISTER(AutoTimeScale) {
    t.FF_FIELD(TimeScale);
}

void AutoTimeScale::Start() {
    Time::SetTimeScale(TimeScale);
}

}  // namespace ff::game
