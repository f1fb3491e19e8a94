/*
 * Registers the hinge's settings for reflection and ties the joint to the physics world: enabling
 * adds it, disabling or destruction takes it out, and the angle is asked of that world.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace ff {

FF_REGISTER(JointLimits) {
    t.FF_FIELD(min).FF_FIELD(max);
}
FF_REGISTER(JointSpring) {
    t.FF_FIELD(spring).FF_FIELD(damper).FF_FIELD(targetPosition);
}
FF_REGISTER(JointMotor) {
    t.FF_FIELD(targetVelocity).FF_FIELD(force);
}
FF_REGISTER(HingeJoint) {
    t.FF_FIELD(connectedBody)
        .FF_FIELD(anchor)
        .FF_FIELD(axis)
        .FF_FIELD(useLimits)
        .FF_FIELD(limits)
        .FF_FIELD(useSpring)
        .FF_FIELD(spring)
        .FF_FIELD(useMotor)
        .FF_FIELD(motor);
}

// The physics world resets slot_ to -1 when it is destroyed, so a joint that outlives it skips the
// removal.
HingeJoint::~HingeJoint() {
    if (slot_ >= 0) {
        if (auto* pw = gameObject().world().FindSystem<PhysicsWorld>()) pw->RemoveJoint(*this);
    }
}

void HingeJoint::OnEnable() {
    world().GetSystem<PhysicsWorld>().AddJoint(*this);
}
void HingeJoint::OnDisable() {
    // FindSystem may give null, in which case there is nothing to leave.
    if (auto* pw = world().FindSystem<PhysicsWorld>()) pw->RemoveJoint(*this);
}

float HingeJoint::angle() const {
    if (auto* pw = world().FindSystem<PhysicsWorld>()) return pw->HingeAngle(*this);
    return 0;
}

}  // namespace ff
