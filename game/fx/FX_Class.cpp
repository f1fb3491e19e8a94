/*
 * Registers the particle and sound references that form one effect record.
 */
#include "game/fx/FX_Class.h"

namespace ff::game {

FF_REGISTER(FX_Class) {
    t.FF_FIELD(FX).FF_FIELD(audioSource);
}

}  // namespace ff::game
