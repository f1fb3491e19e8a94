#pragma once

#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

namespace ff {

class CharacterController;
class Collider;
class HingeJoint;
class Rigidbody;
class World;

// The world's physics: the colliders, bodies and joints of live objects, stepped once per
// fixed step after FixedUpdate, then trigger and collision events. Game code reaches it
// through the Physics facade (Physics.h).
class PhysicsWorld final : public WorldSystem {
public:
    static constexpr SystemOrder kOrder{kPhaseFixedStep | kPhaseAfterLateUpdate, 500, "physics"};  // see World.h
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    [[nodiscard]] Vector3 gravity() const { return gravity_; }
    // A gravity that is not finite is logged and ignored.
    void SetGravity(const Vector3& gravity);
    // Whether queries see triggers when they leave it to the world (they do not by default).
    bool queriesHitTriggers = false;
    // Draws every collider through DebugDraw once a frame, after LateUpdate (when DebugDraw is
    // switched on).
    bool drawColliderLines = false;

    // ---- queries; a direction of zero length finds nothing ----
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit, float maxDistance,
                 int layerMask, QueryTriggerInteraction triggers);
    // Nearest first.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       int layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                         QueryTriggerInteraction triggers);
    // Two colliders that pass through each other and send no events while ignored.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    [[nodiscard]] bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    // Lines of every collider's shape (boxes, rings for round shapes) through DebugDraw.
    void DrawColliders(const Color& statics = Color::green, const Color& bodies = Color::yellow,
                       const Color& triggers = Color::cyan);

    // Time of the last fixed step, and the part of it spent outside the solver (syncing poses,
    // building shapes and sending events), in microseconds.
    struct StepStats {
        double totalMicros = 0;
        double engineMicros = 0;
        uint64_t steps = 0;  // fixed steps taken so far
    };
    [[nodiscard]] const StepStats& lastStepStats() const { return stats_; }

    // ---- the frame ----
    void FixedStep(float dt) override;
    void AfterLateUpdate() override;
    void ObjectRemoved(GameObject& object) override;

    // ---- called by the components ----
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddJoint(HingeJoint& joint);
    void RemoveJoint(HingeJoint& joint);
    int MoveController(CharacterController& controller, const Vector3& motion);
    [[nodiscard]] float HingeAngle(const HingeJoint& joint) const;

private:
    struct Impl;
    World& world_;
    Vector3 gravity_{0, -9.81f, 0};
    StepStats stats_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ff
