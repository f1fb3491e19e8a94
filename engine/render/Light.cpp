/*
 * Registers the light's fields for reflection and checks their ranges.
 */
#include "engine/render/Light.h"

namespace ff {

FF_REGISTER(Light) {
    t.FF_FIELD(type).FF_FIELD(color).FF_FIELD(intensity).FF_FIELD(range).FF_FIELD(spotAngle).FF_FIELD(
        shadows);
}

void Light::Validate(std::vector<std::string>& problems) const {
    // Negated comparisons report NaN too. Zero is accepted for intensity and range, and the angle
    // matters only for spot lights.
    if (!(intensity >= 0))
        problems.push_back("intensity must not be negative, got " + std::to_string(intensity));
    if (!(range >= 0)) problems.push_back("range must not be negative, got " + std::to_string(range));
    if (type == LightType::Spot && !(spotAngle > 0 && spotAngle < 180))
        problems.push_back("spotAngle must lie between 0 and 180 degrees, got " + std::to_string(spotAngle));
}

}  // namespace ff
