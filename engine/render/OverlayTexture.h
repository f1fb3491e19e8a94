#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace ff {

// One texture drawn over the cameras' image: where, in screen pixels from the bottom-left
// corner, and tinted by what.
struct OverlayTexture {
    Rect rect;
    Ref<Texture> texture;
    Color color = Color::white;
};

}  // namespace ff
