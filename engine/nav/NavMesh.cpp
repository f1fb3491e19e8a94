/*
 * Forwards static calls to the navigation system of the current world, looked up afresh on each
 * call, so no state is held here and a change of world takes effect at once. Only the area names
 * are resolved locally.
 */
#include "engine/nav/NavMesh.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"

namespace ff {

bool NavMesh::SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
    return World::Current().GetSystem<NavMeshSystem>().SamplePosition(sourcePosition, hit, maxDistance,
                                                                      areaMask);
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    return World::Current().GetSystem<NavMeshSystem>().CalculatePath(source, target, areaMask, path);
}

void NavMesh::SetAreaCost(int area, float cost) {
    World::Current().GetSystem<NavMeshSystem>().SetAreaCost(area, cost);
}

float NavMesh::GetAreaCost(int area) {
    return World::Current().GetSystem<NavMeshSystem>().GetAreaCost(area);
}

// Matches exactly, including case. The result is an index, not a mask; the -1 for an unknown name
// has the same value as AllAreas, so check it before building a mask.
int NavMesh::GetAreaFromName(std::string_view name) {
    if (name == "Walkable") return 0;
    if (name == "Not Walkable") return 1;
    if (name == "Jump") return 2;
    return -1;
}

}  // namespace ff
