#pragma once

#include "engine/core/Reflection.h"

namespace ff {

// A number of particles emitted at once, `time` seconds into each emission cycle.
struct ParticleBurst {
    FF_CLASS(ParticleBurst, void)
public:
    float time = 0;
    int count = 30;
};

}  // namespace ff
