/*
 * Casts one ray down and tilts the body to the surface it hits.
 */
#include "game/creatures/SlopeStep.h"

#include "engine/core/Services.h"
#include "engine/physics/Physics.h"

namespace ff::game {

void SlopeStep(Transform& body, const Vector3& originOffset, float maxRayDist) {
    const Vector3 origin = body.position() + originOffset;
    RaycastHit hit;
    // The raycast takes a bit mask, so the layer's index is shifted into one.
    if (!Physics::Raycast(origin, Vector3::down, hit, maxRayDist, 1 << Layers::NameToLayer("Default")))
        return;
    Debug::DrawLine(origin, hit.point, Color::yellow);
    const Quaternion current = body.rotation();
    // Multiplying from the left applies the tilt in world space, on top of the present rotation.
    const Quaternion q = Quaternion::FromToRotation(body.up(), hit.normal) * current;
    body.SetRotation(Quaternion(q.x, current.y, q.z, q.w));
}

}  // namespace ff::game
