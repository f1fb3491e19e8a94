/*
 * Turns the colliders under a marked object into bake geometry and tells the navigation system
 * when markers come and go. Enabling and disabling only flag the mesh as stale; the system calls
 * CollectInto on the enabled markers when it next bakes. Boxes go in as boxes, spheres and
 * capsules as capsules with their scale applied, and other collider kinds add nothing.
 */
#include "engine/nav/NavMeshStatic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"

namespace ff {

FF_REGISTER(NavMeshStatic) {
    t.FF_FIELD(area);
}

void NavMeshStatic::Awake() {
    (void)world().GetSystem<NavMeshSystem>();
}

void NavMeshStatic::OnEnable() {
    if (auto* system = world().FindSystem<NavMeshSystem>()) system->MarkStale();
}

// Also on the way out of a world being torn down, where the system may be gone.
void NavMeshStatic::OnDisable() {
    if (auto* system = world().FindSystem<NavMeshSystem>()) system->MarkStale();
}

void NavMeshStatic::Validate(std::vector<std::string>& problems) const {
    if (area < 0 || area >= NavMeshSystem::kAreaCount)
        problems.push_back("area " + std::to_string(area) +
                           " is not an area: use 0 (walkable), 1 (not walkable) or 2.." +
                           std::to_string(NavMeshSystem::kAreaCount - 1));
}

void NavMeshStatic::CollectInto(NavMeshGeometry& geometry) const {
    // The bake does not rely on Validate having run, so the range is tested again here.
    if (area < 0 || area >= NavMeshSystem::kAreaCount) {
        world().log().Warning(DebugName() + ": area " + std::to_string(area) +
                              " is not an area; left out of the bake");
        return;
    }
    for (const Collider* c : gameObject().GetComponentsInChildren<Collider>()) {
        if (!c->enabled() || c->isTrigger || c->attachedRigidbody() != nullptr) continue;
        if (dynamic_cast<const CharacterController*>(c) != nullptr) continue;
        // A marker further down claims its own part of the hierarchy.
        if (c->GetComponentInParent<NavMeshStatic>() != this) continue;
        const Transform& t = c->transform();
        const Vector3 scale = t.lossyScale();
        // A mirrored object has a negative scale, while radii and heights need its magnitude.
        const Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
        if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
            // The matrix already carries the scale, so center and size stay in local units.
            geometry.AddBox(t.localToWorldMatrix(), box->center, box->usedSize(), area);
        } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
            // The largest axis keeps the sphere round: radius 0.5 at scale (1, 2, 3) gives r =
            // 1.5. A capsule of height 2r has no straight part, so it is a sphere.
            const float r = sphere->usedRadius() * std::max({s.x, s.y, s.z});
            geometry.AddCapsule(t.TransformPoint(sphere->center), Vector3::up, r, 2 * r, area);
        } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(c)) {
            const int d = capsule->usedDirection();
            Vector3 axis;
            axis[d] = 1;
            const float along = s[d];
            // For direction 1 the other axes are (1 + 1) % 3 = 2 and (1 + 2) % 3 = 0: the radius
            // follows the larger of x and z, the height y alone.
            const float across = std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
            geometry.AddCapsule(t.TransformPoint(capsule->center), t.TransformDirection(axis).normalized(),
                                capsule->usedRadius() * across, capsule->usedHeight() * along, area);
        }
    }
}

}  // namespace ff
