/*
 * Passes its transform, ray offset and ray length to the shared slope step every frame.
 */
#include "game/creatures/adjustSlope.h"

#include "game/creatures/SlopeStep.h"

namespace ff::game {

FF_REGISTER(adjustSlope) {
    t.FF_FIELD(originOffset).FF_FIELD(maxRayDist).FF_FIELD(slopeRotChangeSpeed);
}

void adjustSlope::Update() {
    SlopeStep(transform(), originOffset, maxRayDist);
}

}  // namespace ff::game
