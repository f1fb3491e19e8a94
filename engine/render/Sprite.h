#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

namespace ff {

// A picture for images and sprite renderers: a texture, or a solid patch when it has none.
class Sprite : public Asset {
    FF_CLASS(Sprite, Asset)
public:
    Ref<Texture> texture;
    // Size in pixels an image takes when set to its native size.
    Vector2 size{100, 100};

    [[nodiscard]] Vector2 nativeSize() const { return size; }
};

}  // namespace ff
