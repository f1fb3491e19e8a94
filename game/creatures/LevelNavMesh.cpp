/*
 * Rebuilds the world's navigation mesh once, when this behaviour starts.
 */
#include "game/creatures/LevelNavMesh.h"

#include "engine/nav/NavMeshSystem.h"

namespace ff::game {

FF_REGISTER(LevelNavMesh) {}

void LevelNavMesh::Start() { world().GetSystem<NavMeshSystem>().Bake(); }

}  // namespace ff::game
