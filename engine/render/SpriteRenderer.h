#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace ff {

// Draws a sprite as a flat picture in the object's x-y plane, facing -z, placed by the
// sprite's pivot and sized by its pixels per unit; tinted by `color` times the material's.
class SpriteRenderer : public Renderer {
    FF_CLASS(SpriteRenderer, Renderer)
public:
    Ref<Sprite> sprite;
    Color color = Color::white;
    bool flipX = false;
    bool flipY = false;

    // The picture's box in the object's own space, flat in z (flips mirror the texture
    // coordinates, not the box).
    [[nodiscard]] Bounds localBounds() const;
    [[nodiscard]] Bounds bounds() const override;
};

}  // namespace ff
