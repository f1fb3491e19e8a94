#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture.h"

namespace ff {

// A picture for images and sprite renderers: a region of a texture, or a solid patch when it
// has none.
class Sprite : public Asset {
    FF_CLASS(Sprite, Asset)
public:
    static constexpr float kDefaultPatch = 100;

    Ref<Texture> texture;
    // Size in pixels an image takes when set to its native size. Zero (the default) takes the
    // size of the region; a sprite without texture is then a 100 x 100 patch.
    Vector2 size{0, 0};
    // The part of the texture shown: x, y (from the bottom-left), width, height in its pixels;
    // an empty one is the whole texture.
    Vector4 rect;
    // Point the sprite is placed by, as a fraction of its size from the bottom-left.
    Vector2 pivot{0.5f, 0.5f};
    // Pixels per world unit when a sprite renderer draws it in the scene.
    float pixelsPerUnit = 100;
    // Left, bottom, right and top edges in pixels kept unstretched when an image is sliced.
    Vector4 border;

    [[nodiscard]] Vector2 nativeSize() const;
    // The region in texture pixels (the whole texture when rect is empty).
    [[nodiscard]] Rect textureRect() const;
    // The region as texture coordinates in 0..1, for drawing; 0..1 without a texture.
    [[nodiscard]] Rect uvRect() const;
    // Size in world units when drawn by a sprite renderer.
    [[nodiscard]] Vector2 worldSize() const;

    std::string Prepare() override;
};

}  // namespace ff
