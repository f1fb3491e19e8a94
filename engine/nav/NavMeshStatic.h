#pragma once

#include "engine/core/Behaviour.h"

namespace ff {

struct NavMeshGeometry;

// Marks an object and everything below it as ground for the navigation mesh: their static
// (no rigid body), non-trigger, enabled colliders are baked in with `area`. Character
// controllers move, so they never count.
class NavMeshStatic final : public Behaviour {
    FF_CLASS(NavMeshStatic, Behaviour)
public:
    int area = 0;  // 0 walkable, 1 not walkable (it blocks), 2.. walkable with an area cost

    // Makes sure the world's navigation system exists before the scene-loaded bake.
    void Awake() override;
    // After the scene's bake, a marker coming on or going off makes the mesh stale.
    void OnEnable() override;
    void OnDisable() override;
    void Validate(std::vector<std::string>& problems) const override;

    // Adds the triangles of the colliders this marker covers.
    void CollectInto(NavMeshGeometry& geometry) const;
};

}  // namespace ff
