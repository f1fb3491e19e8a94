/*
 * Moves the mesh's own box by the object's transform; without a mesh the box is a point at the
 * object's position.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Transform.h"

namespace ff {

FF_REGISTER(SkinnedMeshRenderer) {
    t.FF_FIELD(sharedMesh);
}

Bounds SkinnedMeshRenderer::bounds() const {
    const Mesh* m = sharedMesh.get();
    if (m == nullptr) return {transform().position(), Vector3::zero};
    return ToWorld(m->bounds(), transform().localToWorldMatrix());
}

}  // namespace ff
