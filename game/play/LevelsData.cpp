/*
 * Registers the fields of a level entry with the engine's reflection.
 */
#include "game/play/LevelsData.h"

namespace ff::game {

FF_REGISTER(LevelsData) {
    t.FF_FIELD(IfLevelConsistTime)
        .FF_FIELD(LevelsTime)
        .FF_FIELD(Levels)
        .FF_FIELD(LevelsPosition)
        .FF_FIELD(ClimateNum);
}

}  // namespace ff::game
