#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"

namespace ff {

// The mesh a MeshRenderer on the same object draws.
class MeshFilter : public Component {
    FF_CLASS(MeshFilter, Component)
public:
    Ref<Mesh> mesh;

    [[nodiscard]] Mesh* sharedMesh() const { return mesh.get(); }
};

}  // namespace ff
