#pragma once

#include "engine/core/Reflection.h"
#include "engine/render/ParticleMainModule.h"

namespace ff {

// A steady acceleration on every particle, in units per second squared along each axis.
struct ForceOverLifetimeModule {
    FF_CLASS(ForceOverLifetimeModule, void)
public:
    bool enabled = false;
    float xMultiplier = 0;
    float yMultiplier = 0;
    float zMultiplier = 0;
    ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::Local;
};

}  // namespace ff
