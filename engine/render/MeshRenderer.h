#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace ff {

// Draws the mesh of the MeshFilter on the same object, material i on sub-part i (meshes have
// one part, so the first material is the one seen).
class MeshRenderer : public Renderer {
    FF_CLASS(MeshRenderer, Renderer)
public:
    // The filter's mesh, or nullptr when there is no filter or it has no mesh.
    [[nodiscard]] Mesh* mesh() const;
    // Around the mesh; a point at the object's position when there is none.
    [[nodiscard]] Bounds bounds() const override;
};

}  // namespace ff
