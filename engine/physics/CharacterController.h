#pragma once

#include "engine/physics/Collider.h"

namespace ff {

// Bits of the flags Move returns.
enum CollisionFlags : int {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4,
};

// An upright capsule moved by code, not by forces: Move sweeps it through the world, sliding
// along what it meets and climbing steps. It is a collider of its own (dynamic bodies bump
// into it, it enters triggers), and what it touches while moving reaches its object's
// behaviours as collisions at the next fixed step.
class CharacterController final : public Collider {
    FF_CLASS(CharacterController, Collider)
public:
    static constexpr float kDefaultSlopeLimit = 45;
    static constexpr float kDefaultSkinWidth = 0.08f;

    float radius = 0.5f;
    float height = 2.0f;                    // end to end, at least twice the radius
    float slopeLimit = kDefaultSlopeLimit;  // degrees; steeper ground is a wall
    float stepOffset = 0.3f;
    float skinWidth = kDefaultSkinWidth;  // the gap kept to what it touches
    float minMoveDistance = 0.001f;

    // Moves by `motion` (world units) and returns CollisionFlags bits.
    int Move(const Vector3& motion);
    // Moves at `speed` (units per second) for the frame time, with gravity; true when grounded.
    bool SimpleMove(const Vector3& speed);

    // Whether the last Move ended on walkable ground.
    [[nodiscard]] bool isGrounded() const { return grounded_; }
    [[nodiscard]] int collisionFlags() const { return flags_; }
    // The motion of the last Move over the frame time it took.
    [[nodiscard]] Vector3 velocity() const { return velocity_; }

    [[nodiscard]] float usedRadius() const;
    [[nodiscard]] float usedHeight() const;
    [[nodiscard]] Vector3 ScaledExtents(const Vector3& scale) const override;

private:
    friend class PhysicsWorld;
    bool grounded_ = false;
    int flags_ = kCollidedNone;
    Vector3 velocity_ = Vector3::zero;
    float fallSpeed_ = 0;  // SimpleMove's own gravity
};

}  // namespace ff
