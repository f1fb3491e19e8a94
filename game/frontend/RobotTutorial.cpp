/*
 * Hands the panel to StartOneTimeHint at Start, with this behaviour owning the wait.
 */
#include "game/frontend/RobotTutorial.h"

#include "game/core/PrefKeys.h"
#include "game/frontend/OneTimeHint.h"

namespace ff::game {

FF_REGISTER(RobotTutorial) {
    t.FF_FIELD(Tutorial);
}

void RobotTutorial::Start() {
    StartOneTimeHint(*this, Tutorial, keys::RoboTutorial);
}

}  // namespace ff::game
