#pragma once

#include <array>
#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace ff {

// Seeded xoshiro128** generator. Uses integer arithmetic, correctly rounded float operations and
// sqrt only, so a seed gives the same sequence on every machine.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) { Seed(seed); }
    void Seed(std::uint64_t seed);

    // Uniform in [min, maxExclusive); min when maxExclusive <= min.
    int Range(int min, int maxExclusive);
    // Uniform between the two values, both ends included; the order does not matter.
    float Range(float min, float max);
    // Uniform in [0, 1], both ends included.
    float value();

    Vector3 insideUnitSphere();
    Vector2 insideUnitCircle();
    Vector3 onUnitSphere();

    // Next raw 32 bits.
    std::uint32_t NextUInt();

private:
    std::array<std::uint32_t, 4> state_{};
};

}  // namespace ff
