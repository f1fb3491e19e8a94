/*
 * Publishes itself in Awake; a later Tutorial that wakes replaces it.
 */
#include "game/frontend/Tutorial.h"

namespace ff::game {

FF_REGISTER(Tutorial) {
    t.FF_FIELD(tapToRace).FF_FIELD(ReleaseToStop).FF_FIELD(HereYouGo);
}

void Tutorial::Awake() {
    instance = this;
}

}  // namespace ff::game
