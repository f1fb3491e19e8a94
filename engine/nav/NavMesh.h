#pragma once

#include <string_view>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

namespace ff {

// Game code's view of the current world's navigation mesh. Areas: 0 walkable (mask 1), 1 not
// walkable (never in the mesh), 2 and up walkable with their own costs; 16 areas in all.
struct NavMesh {
    static constexpr int AllAreas = -1;

    // The nearest point of the mesh within `maxDistance` of `sourcePosition`, on an area of
    // `areaMask`; a reach of 0 finds a point that is already on the mesh. False (hit.hit
    // false) when there is none.
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                               int areaMask);
    // A path between two points near the mesh; false when either end is off it.
    static bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);

    // Cost per metre of walking an area (1 unless set); costs below 1 are raised to 1 so
    // the path search stays exact.
    static void SetAreaCost(int area, float cost);
    static float GetAreaCost(int area);
    // "Walkable" 0, "Not Walkable" 1, "Jump" 2; -1 for any other name.
    static int GetAreaFromName(std::string_view name);
};

}  // namespace ff
