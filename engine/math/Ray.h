#pragma once

#include "engine/math/Vector3.h"

namespace ff {

// A half-line: ray casts and the camera's screen-point rays. The direction is kept unit
// length (a zero direction stays zero and the ray hits nothing).
struct Ray {
    Ray() = default;
    Ray(const Vector3& origin_, const Vector3& direction_)
        : origin(origin_), direction(direction_.normalized()) {}

    Vector3 origin;
    Vector3 direction = Vector3::forward;

    [[nodiscard]] Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace ff
