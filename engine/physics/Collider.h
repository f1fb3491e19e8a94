#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace ff {

class Rigidbody;
class PhysicsWorld;

// A shape on an object. Without a rigid body on its object or a parent it is part of the
// static world (moving its transform from code is still honoured, at the next fixed step).
// A trigger reports overlaps instead of pushing. Colliders switched on or added at run time
// take part from the next fixed step; switched off or destroyed, they leave the world at once.
class Collider : public Behaviour {
    FF_CLASS(Collider, Behaviour)
public:
    ~Collider() override;

    bool isTrigger = false;
    Vector3 center = Vector3::zero;  // in the object's local space

    // The world-space box around the shape, with the transform's rotation and scale.
    [[nodiscard]] Bounds bounds() const;
    // The rigid body it moves with (on its object or the nearest parent that has one, if
    // enabled); nullptr for a static collider.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;

    // Half-size of the shape along the object's own axes with `scale` (the absolute world
    // scale) applied: a box's half-size, a sphere's radius on every axis, a capsule's radius
    // on the two round axes and half its height on its own.
    [[nodiscard]] virtual Vector3 ScaledExtents(const Vector3& scale) const = 0;
    // The same with the transform's world scale.
    [[nodiscard]] Vector3 worldExtents() const;

    void OnEnable() override;
    void OnDisable() override;

    // A size as the world uses it: within 0.001..100000, NaN taken as the smallest.
    [[nodiscard]] static float UsableSize(float v) {
        return v >= kMinSize ? (v <= kMaxSize ? v : kMaxSize) : kMinSize;
    }
    static constexpr float kMinSize = 1e-3f;
    static constexpr float kMaxSize = 1e5f;

private:
    friend class PhysicsWorld;
    int slot_ = -1;  // the world's record of it, -1 when not in the world
};

}  // namespace ff
