/*
 * Drives a skinned mesh material's alpha from the game clock.
 */
#include "game/fx/MaterialAlpha.h"

#include "engine/render/SkinnedMeshRenderer.h"
#include "game/fx/OwnRenderer.h"

namespace ff::game {

FF_REGISTER(MaterialAlpha) {
    t.FF_FIELD(enemyAlpha).FF_FIELD(fadetime);
}

void MaterialAlpha::Start() {
    if (auto* mesh = OwnRenderer<SkinnedMeshRenderer>(*this)) enemyAlpha = mesh->material();
}

void MaterialAlpha::Update() {
    // Time does not count from Start: an object appearing at 1.5 s begins at 0.75.
    fadetime = Time::time() * 0.5f;
    if (enemyAlpha) enemyAlpha->color = Color(1, 1, 1, fadetime);
}

}  // namespace ff::game
