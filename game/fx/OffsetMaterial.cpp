/*
 * Shifts a mesh material's texture a little further on each physics step.
 */
#include "game/fx/OffsetMaterial.h"

#include "engine/render/MeshRenderer.h"
#include "game/fx/OwnRenderer.h"

namespace ff::game {

FF_REGISTER(OffsetMaterial) {
    t.FF_FIELD(material).FF_FIELD(ofset);
}

void OffsetMaterial::Start() {
    if (auto* mesh = OwnRenderer<MeshRenderer>(*this)) material = mesh->material();
}

void OffsetMaterial::FixedUpdate() {
    // The sum is not wrapped: after 4000 steps it is about 1.
    ofset += kStep;
    if (material) material->mainTextureOffset = Vector2(ofset, 0);
}

}  // namespace ff::game
