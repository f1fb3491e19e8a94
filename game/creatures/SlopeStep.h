#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace ff::game {

// Tilts a body to the ground under it: a ray straight down from its position + `originOffset`,
// `maxRayDist` long, against the "Default" layer only. On a hit the body takes the rotation
// that turns its up onto the ground's normal, applied to its own rotation, except that the y
// part of the quaternion stays the body's current one (the animals have always been aligned
// that way, and their heading survives it). No hit, no change. Shared by Animal_AI and
// adjustSlope.
void SlopeStep(Transform& body, const Vector3& originOffset, float maxRayDist);

}  // namespace ff::game
