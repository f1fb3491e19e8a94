#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

namespace ff {

struct JointLimits {
    FF_CLASS(JointLimits, void)
public:
    float min = 0;  // degrees
    float max = 0;
};

struct JointSpring {
    FF_CLASS(JointSpring, void)
public:
    float spring = 0;
    float damper = 0;
    float targetPosition = 0;  // degrees
};

struct JointMotor {
    FF_CLASS(JointMotor, void)
public:
    float targetVelocity = 0;  // degrees per second
    float force = 0;
};

// Holds the rigid body on its object to `connectedBody` (or to its place in the world when
// none) so that it only turns about `axis` through `anchor`. It needs a Rigidbody on its own
// object; a change of connected body is picked up at the next fixed step.
class HingeJoint final : public Behaviour {
    FF_CLASS(HingeJoint, Behaviour)
public:
    ~HingeJoint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor = Vector3::zero;  // local to this object
    Vector3 axis = Vector3::right;   // local to this object
    bool useLimits = false;
    JointLimits limits;
    bool useSpring = false;
    JointSpring spring;
    bool useMotor = false;
    JointMotor motor;

    // The current angle about the axis, degrees, 0 where the joint was made.
    [[nodiscard]] float angle() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    int slot_ = -1;
};

}  // namespace ff
