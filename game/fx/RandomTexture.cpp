/*
 * Puts a randomly chosen texture on the object's mesh at start, or leaves the mesh alone when
 * there is no renderer or no texture.
 */
#include "game/fx/RandomTexture.h"

#include "engine/render/MeshRenderer.h"
#include "game/fx/OwnRenderer.h"

namespace ff::game {

FF_REGISTER(RandomTexture) {
    t.FF_FIELD(textures);
}

void RandomTexture::Start() {
    auto* mesh = OwnRenderer<MeshRenderer>(*this);
    if (mesh == nullptr) return;
    if (textures.empty()) {
        Debug::LogWarning("RandomTexture on " + gameObject().DebugName() +
                          ": no textures to pick from; its mesh keeps its own");
        return;
    }
    // The upper bound is exclusive: three textures give 0, 1 or 2.
    const int index = Rand::Range(0, static_cast<int>(textures.size()));
    mesh->material()->mainTexture = textures[static_cast<std::size_t>(index)];
}

}  // namespace ff::game
