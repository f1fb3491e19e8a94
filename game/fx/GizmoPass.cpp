/*
 * Lets each active, enabled gizmo behaviour of a world draw once with a pen of its own,
 * GizmoObjects before DrawGizmos.
 */
#include "game/fx/GizmoPass.h"

#include "engine/core/DebugDraw.h"
#include "engine/core/World.h"
#include "game/fx/DrawGizmos.h"
#include "game/fx/GizmoObjects.h"

namespace ff::game {

namespace {

template <class T>
void DrawEach(const World& world) {
    for (const T* g : world.FindObjectsOfType<T>()) {
        if (!g->isActiveAndEnabled()) continue;
        GizmoPen pen;  // each starts from white and no drawing matrix
        g->OnDrawGizmos(pen);
    }
}

}  // namespace

void DrawSceneGizmos(World& world) {
    World* previous = World::CurrentOrNull();
    // Debug drawing calls name no world, so this one is made current before any shape is drawn.
    world.MakeCurrent();
    world.GetSystem<DebugDraw>().SetEnabled(true);
    DrawEach<GizmoObjects>(world);
    DrawEach<DrawGizmos>(world);
    // With no world current beforehand, this one stays current.
    if (previous != nullptr) previous->MakeCurrent();
}

}  // namespace ff::game
