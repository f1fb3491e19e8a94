#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"

namespace ff {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
FF_ENUM(LightType, {"Spot", 0}, {"Directional", 1}, {"Point", 2})

// A light of the scene. Directional lights shine along the object's +z; point and spot
// lights from its position, spot lights in a cone about +z. Switched off, it gives no light.
class Light : public Behaviour {
    FF_CLASS(Light, Behaviour)
public:
    LightType type = LightType::Point;
    Color color = Color::white;
    float intensity = 1;
    float range = 10;      // point and spot: distance at which the light has faded out
    float spotAngle = 30;  // spot: full cone angle, degrees
    bool shadows = false;

    void Validate(std::vector<std::string>& problems) const override;
};

}  // namespace ff
