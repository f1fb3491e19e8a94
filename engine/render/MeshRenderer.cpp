/*
 * Looks up the object's MeshFilter afresh on each call and keeps no copy of its mesh, so bounds(),
 * which goes through mesh(), follows a changed filter at once.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace ff {

FF_REGISTER(MeshRenderer) {}

Mesh* MeshRenderer::mesh() const {
    const auto* filter = gameObject().GetComponent<MeshFilter>();
    return filter != nullptr ? filter->mesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    if (m == nullptr) return {transform().position(), Vector3::zero};
    return ToWorld(m->bounds(), transform().localToWorldMatrix());
}

}  // namespace ff
