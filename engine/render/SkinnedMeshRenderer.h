#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace ff {

// Draws a character's mesh. Bones are not modelled: the mesh follows the object's transform,
// and the animation module moves the objects.
class SkinnedMeshRenderer : public Renderer {
    FF_CLASS(SkinnedMeshRenderer, Renderer)
public:
    Ref<Mesh> sharedMesh;

    [[nodiscard]] Bounds bounds() const override;
};

}  // namespace ff
