/*
 * Turns a controller's raw settings into the upright capsule physics uses, and leaves the sweep
 * itself to PhysicsWorld. SimpleMove builds on Move and depends on the grounded state the previous
 * Move left behind.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace ff {

FF_REGISTER(CharacterController) {
    t.FF_FIELD(radius)
        .FF_FIELD(height)
        .FF_FIELD(slopeLimit)
        .FF_FIELD(stepOffset)
        .FF_FIELD(skinWidth)
        .FF_FIELD(minMoveDistance);
}

float CharacterController::usedRadius() const {
    return UsableSize(radius);
}
float CharacterController::usedHeight() const {
    return std::max(UsableSize(height), 2 * usedRadius());
}
Vector3 CharacterController::ScaledExtents(const Vector3& scale) const {
    // Always upright: the height follows the y scale, the radius the larger of x and z.
    const float r = UsableSize(usedRadius() * std::max(scale.x, scale.z));
    return {r, std::max(UsableSize(usedHeight() * 0.5f * scale.y), r), r};
}

int CharacterController::Move(const Vector3& motion) {
    return world().GetSystem<PhysicsWorld>().MoveController(*this, motion);
}

}  // namespace ff

namespace ff {

bool CharacterController::SimpleMove(const Vector3& speed) {
    const float dt = world().time().deltaTime();
    // Reads grounded_ from the previous Move, so this must run before the next one. In the air
    // with gravity -10 and dt 0.02, a fall speed of 0 becomes -0.2 and the step -0.004; speed.y is
    // ignored.
    fallSpeed_ = grounded_ ? 0.0f : fallSpeed_ + world().GetSystem<PhysicsWorld>().gravity().y * dt;
    Move(Vector3{speed.x * dt, fallSpeed_ * dt, speed.z * dt});
    return grounded_;
}

}  // namespace ff
