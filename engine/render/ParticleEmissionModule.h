#pragma once

#include <vector>

#include "engine/core/Reflection.h"
#include "engine/render/MinMaxCurve.h"
#include "engine/render/ParticleBurst.h"

namespace ff {

// How many particles are made: a steady rate plus bursts.
struct ParticleEmissionModule {
    FF_CLASS(ParticleEmissionModule, void)
public:
    bool enabled = true;
    MinMaxCurve rateOverTime{10};  // particles per second (a range counts at its middle)
    std::vector<ParticleBurst> bursts;

    [[nodiscard]] float rateOverTimeMultiplier() const { return rateOverTime.Mean(); }
};

}  // namespace ff
