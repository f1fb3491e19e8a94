#include "game/creatures/CustomLookAt.h"

#include <cmath>

#include "game/creatures/LookStep.h"

namespace ff::game {

FF_REGISTER(CustomLookAt) {
    t.FF_FIELD(target).FF_FIELD(speed).FF_FIELD(xMin).FF_FIELD(xMax).FF_FIELD(yMin).FF_FIELD(yMax);
}

void CustomLookAt::Update() {
    SmoothLookStep(transform(), target->transform().position(), speed * Time::deltaTime(),
                   [this](const Quaternion& look) { return ClampRotation(look); });
}

Quaternion CustomLookAt::ClampRotation(Quaternion q) const {
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1;
    // Twice the arc tangent of a component over w is the angle about that axis.
    const float angleX = math::Clamp(114.59156f * std::atan(q.x), xMin, xMax);
    q.x = std::tan(0.008726646f * angleX);
    const float angleY = math::Clamp(114.59156f * std::atan(q.y), yMin, yMax);
    q.y = std::tan(0.008726646f * angleY);
    return q;
}

}  // namespace ff::game
