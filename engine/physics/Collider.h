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

    // Written through the setters (or scene data) once the collider is in the world: a static
    // collider's settings are looked at again only when some collider's setter or a data write
    // said so. Those of colliders on bodies and of controllers are compared every step.
    bool isTrigger = false;
    Vector3 center = Vector3::zero;  // in the object's local space
    void SetTrigger(bool trigger) {
        isTrigger = trigger;
        SettingsChanged();
    }
    void SetCenter(const Vector3& c) {
        center = c;
        SettingsChanged();
    }
    void FieldsWritten() override { SettingsChanged(); }
    // Counts the setting changes of every collider, in all worlds.
    [[nodiscard]] static uint32_t settingsChangeCount() { return settingsChanges_; }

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

protected:
    static void SettingsChanged() { ++settingsChanges_; }

private:
    friend class PhysicsWorld;
    static inline uint32_t settingsChanges_ = 0;
    int slot_ = -1;
    bool destroying_ =
        false;  // its transform may be gone already  // the world's record of it, -1 when not in the world
};

}  // namespace ff
