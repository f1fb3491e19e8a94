/*
 * Forwards static calls to the PhysicsWorld of the current world. The world is looked up afresh on
 * each call, so nothing is held here and a change of current world takes effect at once. The
 * overloads taking a Ray unpack it and call the ones taking an origin and a direction. By default
 * a query skips layer 2 and leaves the choice about triggers to the world's queriesHitTriggers.
 */
#pragma once

#include <vector>

#include "engine/core/World.h"
#include "engine/data/Layers.h"
#include "engine/math/Ray.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace ff {

// Game code's view of the current world's physics.
struct Physics {
    // Close to the largest float (about 3.4e38) but still finite: a true infinity multiplied by a
    // zero direction component would give NaN.
    static constexpr float kInfinity = 3.0e38f;
    // Every layer but "Ignore Raycast" (layer 2).
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);

    static Vector3 gravity() { return World::Current().GetSystem<PhysicsWorld>().gravity(); }
    // Bodies take the new value at the next fixed step, when ApplySettings compares it with the
    // gravity they were last given.
    static void SetGravity(const Vector3& g) { World::Current().GetSystem<PhysicsWorld>().SetGravity(g); }

    // Passes a null hit pointer, so only the yes or no comes back. A number as third argument
    // selects this overload, a RaycastHit the next one.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return World::Current().GetSystem<PhysicsWorld>().Raycast(origin, direction, nullptr, maxDistance,
                                                                  layerMask, triggers);
    }
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return World::Current().GetSystem<PhysicsWorld>().Raycast(origin, direction, &hit, maxDistance,
                                                                  layerMask, triggers);
    }
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
    }
    static bool Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
    }
    static std::vector<RaycastHit> RaycastAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
        int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return World::Current().GetSystem<PhysicsWorld>().RaycastAll(origin, direction, maxDistance,
                                                                     layerMask, triggers);
    }
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
    }
    // The raycast default mask applies here too: colliders on layer 2 are left out unless the
    // caller passes a mask that includes them, such as ~0.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& center, float radius, int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
        return World::Current().GetSystem<PhysicsWorld>().OverlapSphere(center, radius, layerMask, triggers);
    }
    // Passing false for `ignore` lets the pair meet again.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true) {
        World::Current().GetSystem<PhysicsWorld>().IgnoreCollision(a, b, ignore);
    }
};

}  // namespace ff
