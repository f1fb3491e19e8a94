#include "engine/physics/HingeJoint.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace ff {

FF_REGISTER(JointLimits) {
    t.Field("min", &JointLimits::min).Field("max", &JointLimits::max);
}
FF_REGISTER(JointSpring) {
    t.Field("spring", &JointSpring::spring)
        .Field("damper", &JointSpring::damper)
        .Field("targetPosition", &JointSpring::targetPosition);
}
FF_REGISTER(JointMotor) {
    t.Field("targetVelocity", &JointMotor::targetVelocity).Field("force", &JointMotor::force);
}
FF_REGISTER(HingeJoint) {
    t.Field("connectedBody", &HingeJoint::connectedBody)
        .Field("anchor", &HingeJoint::anchor)
        .Field("axis", &HingeJoint::axis)
        .Field("useLimits", &HingeJoint::useLimits)
        .Field("limits", &HingeJoint::limits)
        .Field("useSpring", &HingeJoint::useSpring)
        .Field("spring", &HingeJoint::spring)
        .Field("useMotor", &HingeJoint::useMotor)
        .Field("motor", &HingeJoint::motor);
}

HingeJoint::~HingeJoint() {
    if (slot_ >= 0) {
        if (auto* pw = gameObject().world().FindSystem<PhysicsWorld>()) pw->RemoveJoint(*this);
    }
}

void HingeJoint::OnEnable() {
    world().GetSystem<PhysicsWorld>().AddJoint(*this);
}
void HingeJoint::OnDisable() {
    if (auto* pw = world().FindSystem<PhysicsWorld>()) pw->RemoveJoint(*this);
}

float HingeJoint::angle() const {
    if (auto* pw = world().FindSystem<PhysicsWorld>()) return pw->HingeAngle(*this);
    return 0;
}

}  // namespace ff
