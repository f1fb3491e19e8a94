#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Stops a creature that has died, for good: its patrol and chase are switched off, its
// agent stops and forgets its path, its attack zone goes off and its body no longer stops
// shots (they fly on to the creatures behind it). The death clip that CheckHealth started is
// left to play alone and hold its last pose: nothing asks for another clip afterwards.
// Safe to call more than once.
void StopDeadCreature(GameObject& creature);

// Whether the EnemyHealth on `creature` says it died.
[[nodiscard]] bool IsDeadCreature(const GameObject& creature);

}  // namespace ff::game
