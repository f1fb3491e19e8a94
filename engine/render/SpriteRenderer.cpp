/*
 * Builds a flat box from the sprite's world size and pivot and moves it into the world with
 * ToWorld; without a sprite the world box is a point at the object's position.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace ff {

FF_REGISTER(SpriteRenderer) {
    t.FF_FIELD(sprite).FF_FIELD(color).FF_FIELD(flipX).FF_FIELD(flipY);
}

Bounds SpriteRenderer::localBounds() const {
    const Sprite* s = sprite.get();
    if (s == nullptr) return {};
    const Vector2 size = s->worldSize();
    // The pivot lands on the object's origin: a 2 x 1 sprite with pivot (0.5, 0) spans -1 to 1 in
    // x and 0 to 1 in y.
    const Vector2 lower{-s->pivot.x * size.x, -s->pivot.y * size.y};
    return Bounds::FromMinMax({lower.x, lower.y, 0}, {lower.x + size.x, lower.y + size.y, 0});
}

Bounds SpriteRenderer::bounds() const {
    if (!sprite) return {transform().position(), Vector3::zero};
    return ToWorld(localBounds(), transform().localToWorldMatrix());
}

}  // namespace ff
