#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace ff {

class PhysicsWorld;

enum class ForceMode {
    Force,           // mass-dependent, over the step: dv = F / m * dt
    Acceleration,    // mass-independent, over the step: dv = a * dt
    Impulse,         // mass-dependent, at once: dv = J / m
    VelocityChange,  // mass-independent, at once: dv = v
};
FF_ENUM(ForceMode, {"Force", 0}, {"Acceleration", 1}, {"Impulse", 2}, {"VelocityChange", 3})
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };
FF_ENUM(CollisionDetectionMode, {"Discrete", 0}, {"Continuous", 1}, {"ContinuousDynamic", 2},
        {"ContinuousSpeculative", 3})
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };
FF_ENUM(RigidbodyInterpolation, {"None", 0}, {"Interpolate", 1}, {"Extrapolate", 2})

// Bits of Rigidbody::constraints.
enum RigidbodyConstraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// Makes its object (and the colliders on it and its children) move under physics. It is a
// behaviour so that it hears activation; switched off, its colliders become static.
// The pose is read from the transform before each fixed step and written back after it.
class Rigidbody final : public Behaviour {
    FF_CLASS(Rigidbody, Behaviour)
public:
    ~Rigidbody() override;

    float mass = 1;  // a non-positive mass is logged and taken as a small positive one
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;  // moved by code (MovePosition or the transform), never by forces
    bool freezeRotation = false;
    int constraints = kFreezeNone;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    Vector3 velocity = Vector3::zero;         // world units per second
    Vector3 angularVelocity = Vector3::zero;  // radians per second, world axes

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // For kinematic bodies: where to be after the next fixed step (others are teleported).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    [[nodiscard]] Vector3 position() const;
    [[nodiscard]] Quaternion rotation() const;
    [[nodiscard]] bool isSleeping() const;
    void WakeUp();

    // The pose before and after the last fixed step, for a player blending between steps
    // (alpha 0 = before, 1 = after). Without interpolation both are the current pose.
    [[nodiscard]] Vector3 InterpolatedPosition(float alpha) const;
    [[nodiscard]] Quaternion InterpolatedRotation(float alpha) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    [[nodiscard]] float usedMass() const;

    int slot_ = -1;
    Vector3 force_ = Vector3::zero;   // summed until the next step
    Vector3 torque_ = Vector3::zero;  // summed until the next step
    Vector3 angularImpulse_ = Vector3::zero;
    bool hasTarget_ = false;
    bool hasTargetRotation_ = false;
    Vector3 targetPosition_ = Vector3::zero;
    Quaternion targetRotation_ = Quaternion::identity();
    Vector3 previousPosition_ = Vector3::zero;
    Quaternion previousRotation_ = Quaternion::identity();
    Vector3 currentPosition_ = Vector3::zero;
    Quaternion currentRotation_ = Quaternion::identity();
    bool sleeping_ = false;
    bool wake_ = false;
};

}  // namespace ff
