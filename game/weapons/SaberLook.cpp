/*
 * Paints the blade meshes once on waking and seeds the optional palette image with the same
 * colour.
 */
#include "game/weapons/SaberLook.h"

namespace ff::game {

FF_REGISTER(SaberLook) {
    t.FF_FIELD(bladeColor).FF_FIELD(blade).FF_FIELD(colorSource);
}

void SaberLook::Awake() {
    for (const Ref<MeshRenderer>& renderer : blade)
        renderer->material()->color = bladeColor;
    if (colorSource) colorSource->color = bladeColor;
}

}  // namespace ff::game
