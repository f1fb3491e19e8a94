#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace ff {

// One live particle, in its system's simulation space (see ParticleSystem::WorldPosition).
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float size = 1;
    Color color = Color::white;
    float age = 0;
    float lifetime = 1;
    uint32_t seed = 0;  // picks its noise path

    [[nodiscard]] float normalizedAge() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

}  // namespace ff
