/*
 * Forwards haptic calls to the haptics system of whichever world is current at the moment of the
 * call.
 */
#include "addons/haptics/Haptics.h"

#include "addons/haptics/HapticsSystem.h"
#include "engine/core/World.h"

namespace ff {

void Haptics::Emphasis(float amplitude, float frequency) {
    World::Current().GetSystem<HapticsSystem>().Emphasis(amplitude, frequency);
}

void Haptics::Vibrate() {
    World::Current().GetSystem<HapticsSystem>().Vibrate();
}

}  // namespace ff
