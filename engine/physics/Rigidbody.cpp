/*
 * Collects what game code asks of a body and leaves it for the fixed step to apply. Forces,
 * torques and angular impulses are summed in private fields, while linear impulses and velocity
 * changes go straight into the public velocities; SyncBefore hands both to Bullet. A kinematic
 * body ignores forces and stores a target pose instead, which its transform takes after the step.
 * The body joins the physics world when enabled and leaves it when disabled or destroyed.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace ff {

FF_REGISTER(Rigidbody) {
    t.FF_FIELD(mass)
        .FF_FIELD(drag)
        .FF_FIELD(angularDrag)
        .FF_FIELD(useGravity)
        .FF_FIELD(isKinematic)
        .FF_FIELD(freezeRotation)
        .FF_FIELD(constraints)
        .FF_FIELD(collisionDetectionMode)
        .FF_FIELD(interpolation)
        .FF_FIELD(velocity)
        .FF_FIELD(angularVelocity);
}

// RemoveBody sets slot_ to -1, and so does the end of the physics world, so a body that has
// already left is not removed twice.
Rigidbody::~Rigidbody() {
    if (slot_ >= 0) {
        if (auto* pw = gameObject().world().FindSystem<PhysicsWorld>()) pw->RemoveBody(*this);
    }
}

void Rigidbody::OnEnable() {
    world().GetSystem<PhysicsWorld>().AddBody(*this);
}
void Rigidbody::OnDisable() {
    if (auto* pw = world().FindSystem<PhysicsWorld>()) pw->RemoveBody(*this);
}

}  // namespace ff

namespace ff {

namespace {}  // namespace

// A NaN fails the comparison and an infinity fails isfinite, so the result can be divided by: a
// mass of 0 gives 1e-7.
float Rigidbody::usedMass() const {
    return mass > 1e-7f && std::isfinite(mass) ? mass : 1e-7f;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!IsFinite(force)) {
        world().log().Warning(DebugName() + ": AddForce with a value that is not finite; ignored");
        return;
    }
    // Dropped rather than stored, so no force is waiting when the body stops being kinematic.
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            // force_ is divided by the mass again in the step: 3 on a mass of 2 is stored as 6 and
            // still gives dv = 3 * dt.
            force_ += force * usedMass();
            break;
        case ForceMode::Impulse:
            // Visible in `velocity` at once: an impulse of 10 on a mass of 4 adds 2.5.
            velocity += force / usedMass();
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
    wake_ = true;
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(transform().TransformDirection(force), mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!IsFinite(torque)) {
        world().log().Warning(DebugName() + ": AddTorque with a value that is not finite; ignored");
        return;
    }
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            break;
        case ForceMode::Impulse:
            // Held until the step, unlike a linear impulse, because its effect depends on the
            // inertia, which Bullet holds.
            angularImpulse_ += torque;
            break;
        case ForceMode::Acceleration:
            // Turned into one step's change of velocity: 10 with a step of 0.02 s adds 0.2.
            angularVelocity += torque * world().time().fixedDeltaTime();
            break;
        case ForceMode::VelocityChange:
            angularVelocity += torque;
            break;
    }
    wake_ = true;
}

void Rigidbody::MovePosition(const Vector3& position) {
    if (!IsFinite(position)) return;
    if (isKinematic) {
        // A later call before the step replaces this target.
        targetPosition_ = position;
        hasTarget_ = true;
    } else {
        transform().SetPosition(position);
    }
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    // The dot product is the squared length, so a quaternion shorter than 1e-6 is refused: it has
    // no usable direction to normalise.
    if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
        !std::isfinite(rotation.w) || Quaternion::Dot(rotation, rotation) < 1e-12f)
        return;
    if (isKinematic) {
        targetRotation_ = rotation.normalized();
        hasTargetRotation_ = true;
    } else {
        transform().SetRotation(rotation);
    }
}

Vector3 Rigidbody::position() const {
    return transform().position();
}
Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}
bool Rigidbody::isSleeping() const {
    return sleeping_;
}
void Rigidbody::WakeUp() {
    wake_ = true;
}

Vector3 Rigidbody::InterpolatedPosition(float alpha) const {
    return Vector3::Lerp(previousPosition_, currentPosition_, alpha);
}
Quaternion Rigidbody::InterpolatedRotation(float alpha) const {
    return Quaternion::Slerp(previousRotation_, currentRotation_, alpha);
}

}  // namespace ff
