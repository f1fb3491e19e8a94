#pragma once

#include "engine/core/Reflection.h"

namespace ff {

// A smooth wander added to each particle's path: up to `strength` units per second, changing
// `frequency` times a second. It is a function of each particle's age and seed, so runs repeat.
struct ParticleNoiseModule {
    FF_CLASS(ParticleNoiseModule, void)
public:
    bool enabled = false;
    float strength = 1;
    float frequency = 0.5f;
};

}  // namespace ff
