#pragma once

#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/render/MinMaxCurve.h"

namespace ff {

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
FF_ENUM(ParticleSystemSimulationSpace, {"Local", 0}, {"World", 1})

// What every particle starts with, and how the system runs.
struct ParticleMainModule {
    FF_CLASS(ParticleMainModule, void)
public:
    float duration = 5;  // seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;  // plays whenever the object comes on
    float startDelay = 0;
    MinMaxCurve startLifetime{5};
    MinMaxCurve startSpeed{5};
    MinMaxCurve startSize{1};
    Color startColor = Color::white;
    float gravityModifier = 0;  // times the world's gravity of 9.81 down
    // Local: particles move with the object; World: they stay where they were emitted.
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1;
    int maxParticles = 1000;
};

}  // namespace ff
