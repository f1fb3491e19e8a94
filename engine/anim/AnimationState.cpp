/*
 * Expresses playing time in passes of the clip: 3 s into a 2 s clip is 1.5.
 */
#include "engine/anim/AnimationState.h"

namespace ff {

float AnimationState::normalizedTime() const {
    float len = length();
    return len > 0 ? static_cast<float>(time_ / len) : 0.0f;
}

}  // namespace ff
