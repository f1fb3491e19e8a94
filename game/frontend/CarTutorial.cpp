/*
 * At start, hands its hint object and saved key to the shared one-time hint.
 */
#include "game/frontend/CarTutorial.h"

#include "game/core/PrefKeys.h"
#include "game/frontend/OneTimeHint.h"

namespace ff::game {

FF_REGISTER(CarTutorial) {
    t.FF_FIELD(Tutorial);
}

void CarTutorial::Start() {
    StartOneTimeHint(*this, Tutorial, keys::CarTutorial);
}

}  // namespace ff::game
