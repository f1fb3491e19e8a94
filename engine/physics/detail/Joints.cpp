// Hinges: the Bullet constraint behind each joint, made again when its bodies change, and its
// limits, motor and spring handed over each step.
#include "engine/core/World.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/detail/PhysicsState.h"

namespace ff {

using namespace detail;

namespace {

// The name of the first setting in use that is not a finite number, or nullptr.
const char* BadJointNumber(const HingeJoint& h) {
    if (!IsFinite(h.anchor)) return "anchor";
    if (!IsFinite(h.axis)) return "axis";
    // Limits, spring and motor count only while switched on, so a bad value in an unused group
    // does not stop the hinge.
    if (h.useLimits && !(std::isfinite(h.limits.min) && std::isfinite(h.limits.max))) return "limits";
    if (h.useSpring && !(std::isfinite(h.spring.spring) && std::isfinite(h.spring.damper) &&
                         std::isfinite(h.spring.targetPosition)))
        return "spring";
    if (h.useMotor && !(std::isfinite(h.motor.targetVelocity) && std::isfinite(h.motor.force)))
        return "motor";
    return nullptr;
}

}  // namespace

// Resolves each joint's bodies, drops or rebuilds its constraint as needed, then hands over
// limits, motor and spring every call, so changes to those need no rebuild.
void PhysicsWorld::Impl::SyncJoints(float dt) {
    for (JointRec& j : joints) {
        HingeJoint& h = *j.joint;
        Rigidbody* own = h.GetComponent<Rigidbody>();
        const int a = BodyIn(own);
        Rigidbody* other = h.connectedBody.get();
        int b = BodyIn(other);
        // A hinge connected to its own body is treated as one fixed to the world.
        if (b == a) b = -1;
        // Ids tell apart two bodies that held the same slot one after the other; 0 stands for no
        // body.
        const uint32_t idA = a >= 0 ? Body(a).id : 0, idB = b >= 0 ? Body(b).id : 0;
        if (a < 0) {
            if (j.constraint) {
                // Bullet's world keeps a plain pointer, so the constraint leaves it before being
                // freed.
                dynamics.removeConstraint(j.constraint.get());
                j.constraint.reset();
            }
            if (!j.warned && own == nullptr)
                owner.world_.log().Warning(h.DebugName() +
                                           ": no Rigidbody on its object; the hinge holds nothing");
            j.warned = true;
            continue;
        }
        if (const char* bad = BadJointNumber(h)) {
            // The solver would spread it to both bodies: the hinge rests until it is sane.
            if (j.constraint) {
                dynamics.removeConstraint(j.constraint.get());
                j.constraint.reset();
            }
            if (!j.badNumbersWarned)
                owner.world_.log().Warning(h.DebugName() + ": " + bad +
                                           " is not finite; the hinge holds nothing");
            j.badNumbersWarned = true;
            continue;
        }
        // Also true after a rest or a release, when the constraint is gone. A new anchor or axis
        // alone does not lead here.
        if (!j.constraint || idA != j.idA || idB != j.idB || a != j.bodyA || b != j.bodyB) {
            if (j.constraint) dynamics.removeConstraint(j.constraint.get());
            j.constraint.reset();
            j.bodyA = a;
            j.bodyB = b;
            j.idA = idA;
            j.idB = idB;
            const Transform& t = h.transform();
            Vector3 axis = t.TransformDirection(h.axis).normalized();
            // A normalised direction has squared length near 1, so below 0.5 there was none to
            // use.
            if (axis.sqrMagnitude() < 0.5f) axis = t.right();
            const Vector3 anchor = t.TransformPoint(h.anchor);
            btRigidBody& bodyA = *Body(a).body;
            // Bullet wants pivot and axis in each body's own frame: with an unturned body at (2,
            // 0, 0), an anchor at (3, 0, 0) becomes (1, 0, 0). The axis uses the basis alone, as a
            // direction must not be shifted.
            const btTransform invA = bodyA.getWorldTransform().inverse();
            const btVector3 pivotA = invA * ToBt(anchor);
            const btVector3 axisA = invA.getBasis() * ToBt(axis);
            if (b >= 0) {
                btRigidBody& bodyB = *Body(b).body;
                const btTransform invB = bodyB.getWorldTransform().inverse();
                j.constraint = std::make_unique<btHingeConstraint>(bodyA, bodyB, pivotA, invB * ToBt(anchor),
                                                                   axisA, invB.getBasis() * ToBt(axis));
            } else {
                j.constraint = std::make_unique<btHingeConstraint>(bodyA, pivotA, axisA);
            }
            // The angle at this moment becomes the rest angle that limits, spring target and
            // HingeAngle are measured from.
            j.zero = j.constraint->getHingeAngle();
            // True turns off collisions between the two linked bodies.
            dynamics.addConstraint(j.constraint.get(), true);
            bodyA.activate(true);
        }
        btHingeConstraint& c = *j.constraint;
        constexpr float kRad = 3.14159265358979f / 180.0f;
        if (h.useLimits) {
            // With zero at 0.1, limits of -30 and 90 degrees become about -0.42 and 1.67 radians.
            c.setLimit(j.zero + h.limits.min * kRad, j.zero + h.limits.max * kRad);
        } else {
            c.setLimit(1, -1);  // lower above upper: free
        }
        // Bullet takes the largest impulse per step, hence force times dt: 10 at 0.02 s gives 0.2.
        c.enableAngularMotor(h.useMotor, h.motor.targetVelocity * kRad, std::max(0.0f, h.motor.force) * dt);
        // A spring with no stiffness and no damping is skipped, so it does not keep the body
        // awake.
        if (h.useSpring && (h.spring.spring != 0 || h.spring.damper != 0)) {
            btRigidBody& bodyA = *Body(a).body;
            // Bullet's hinge turns about the z column of its frame, which is local to body A.
            const btVector3 axisW =
                bodyA.getWorldTransform().getBasis() * c.getAFrame().getBasis().getColumn(2);
            btVector3 relative = bodyA.getAngularVelocity();
            if (b >= 0) relative -= Body(b).body->getAngularVelocity();
            const float angle = c.getHingeAngle() - j.zero;
            // Stiffness works per radian: spring 10, target 90 degrees, angle 0, damper 1 and
            // relative spin 2 give about 15.7 - 2 = 13.7.
            const float torque = h.spring.spring * (h.spring.targetPosition * kRad - angle) -
                                 h.spring.damper * relative.dot(axisW);
            bodyA.applyTorque(axisW * torque);
            if (b >= 0) Body(b).body->applyTorque(-axisW * torque);
            bodyA.activate(true);
        }
    }
}

// Call this while the Bullet body still exists, since the constraint refers to it. The record
// stays, and SyncJoints makes a new constraint once the joint's own body is in the world.
void PhysicsWorld::Impl::ReleaseJointsOn(int bodySlot) {
    for (JointRec& j : joints) {
        if (j.constraint && (j.bodyA == bodySlot || j.bodyB == bodySlot)) {
            dynamics.removeConstraint(j.constraint.get());
            j.constraint.reset();
            j.bodyA = j.bodyB = -1;
        }
    }
}

void PhysicsWorld::AddJoint(HingeJoint& joint) {
    Impl& I = *impl_;
    // A slot already set means the joint is registered, so a second call adds nothing. The
    // constraint itself waits for SyncJoints.
    if (joint.slot_ >= 0 || joint.gameObject().isTemplate()) return;
    JointRec rec;
    rec.joint = &joint;
    rec.id = I.nextId++;
    joint.slot_ = static_cast<int>(I.joints.Insert(std::move(rec)).index);
}

void PhysicsWorld::RemoveJoint(HingeJoint& joint) {
    Impl& I = *impl_;
    const int slot = joint.slot_;
    if (slot < 0 || static_cast<uint32_t>(slot) >= I.joints.slotCount()) return;
    JointRec& j = I.joints[static_cast<uint32_t>(slot)];
    // The slot number may belong to another joint's record, which must not be erased.
    if (j.joint != &joint) return;
    if (j.constraint) I.dynamics.removeConstraint(j.constraint.get());
    I.joints.EraseAt(static_cast<uint32_t>(slot));
    joint.slot_ = -1;
}

float PhysicsWorld::HingeAngle(const HingeJoint& joint) const {
    const Impl& I = *impl_;
    if (joint.slot_ < 0) return 0;
    const JointRec& j = I.joints[static_cast<uint32_t>(joint.slot_)];
    if (!j.constraint) return 0;
    // Degrees from the rest angle: a reading of 0.6236 with zero at 0.1 gives about 30. The cast
    // is there because Bullet's getter is not const.
    return (const_cast<btHingeConstraint&>(*j.constraint).getHingeAngle() - j.zero) * 180.0f /
           3.14159265358979f;
}

}  // namespace ff
