#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace ff {

// A texture drawn straight into the rectangle (camera images, generated pictures), showing
// the part of it given by the uv rectangle.
class RawImage : public Graphic {
    FF_CLASS(RawImage, Graphic)
public:
    Ref<Texture> texture;
    // x, y, width, height in texture fractions; [0, 0, 1, 1] is the whole texture.
    Vector4 uvRect{0, 0, 1, 1};

    [[nodiscard]] Rect uv() const { return {uvRect.x, uvRect.y, uvRect.z, uvRect.w}; }
    void SetUv(const Rect& r) { uvRect = {r.x, r.y, r.width, r.height}; }
};

}  // namespace ff
