#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace ff::game {

// A mesh SetAlpha fades besides its own renderers, with every one of its materials.
struct CustomMeshes {
    FF_CLASS(CustomMeshes, void)
public:
    Ref<MeshRenderer> CustomMesh;
    std::vector<Ref<Material>> CustomMeshMaterials;
};

}  // namespace ff::game
