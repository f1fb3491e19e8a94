#pragma once

#include "engine/math/MathUtil.h"
#include "engine/math/Vector3.h"

namespace ff {

// What a sample of the navigation mesh found.
struct NavMeshHit {
    Vector3 position;  // the nearest point on the mesh
    Vector3 normal = Vector3::up;
    float distance = math::kInfinity;  // from the sampled point to `position`
    int mask = 0;                      // the bit of the area found
    bool hit = false;
};

}  // namespace ff
