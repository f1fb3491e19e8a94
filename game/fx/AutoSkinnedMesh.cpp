/*
 * Each enable starts a wait of Delay, after which ForEachTarget sets the renderers' enabled state.
 */
#include "game/fx/AutoSkinnedMesh.h"

#include "game/fx/TimedSwitch.h"

namespace ff::game {

FF_REGISTER(AutoSkinnedMesh) {
    t.FF_FIELD(activeStatus).FF_FIELD(TargetObj).FF_FIELD(Delay);
}

void AutoSkinnedMesh::OnEnable() {
    StartCoroutine(OnStatusUpdate());
}

Routine AutoSkinnedMesh::OnStatusUpdate() {
    co_await WaitGameTime(Delay);
    // Read once after the wait, so the meshes all get the same state.
    const bool show = activeStatus == Status::Active;
    ForEachTarget(TargetObj, *this, "TargetObj", [show](SkinnedMeshRenderer& mesh) { mesh.SetEnabled(show); });
}

}  // namespace ff::game
