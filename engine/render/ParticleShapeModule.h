#pragma once

#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"

namespace ff {

enum class ParticleShapeType { Point = 0, Sphere = 1, Hemisphere = 2, Cone = 3, Box = 4 };
FF_ENUM(ParticleShapeType, {"Point", 0}, {"Sphere", 1}, {"Hemisphere", 2}, {"Cone", 3}, {"Box", 4})

// Where particles are born and which way they fly, in the system's own space. Cone: from a
// disc of `radius` at the origin, spreading up to `angle` degrees from +z. Sphere and
// hemisphere (the +z half): from inside the ball, outwards. Box: from inside a box of
// `boxSize`, along +z. Point (or the module off): from the origin, in any direction.
struct ParticleShapeModule {
    FF_CLASS(ParticleShapeModule, void)
public:
    bool enabled = true;
    ParticleShapeType shapeType = ParticleShapeType::Cone;
    float radius = 1;
    float angle = 25;
    Vector3 boxSize{1, 1, 1};
};

}  // namespace ff
