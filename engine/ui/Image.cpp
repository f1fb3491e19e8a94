/*
 * Sizes an image to its sprite and works out which part of its rectangle is painted. The
 * rectangles build on each other: drawRect narrows screenRect to the sprite's aspect, and
 * filledRect cuts that by the fill fraction, so a bar fills the visible sprite and not the empty
 * margin around it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace ff {

FF_REGISTER(Image) {
    t.FF_FIELD(sprite)
        .FF_FIELD(type)
        .FF_FIELD(fillMethod)
        .FF_FIELD(fillOrigin)
        .FF_FIELD(fillAmount)
        .FF_FIELD(fillClockwise)
        .FF_FIELD(preserveAspect)
        .FF_OP(SetNativeSize);
}

void Image::SetNativeSize() {
    Sprite* s = sprite.get();
    if (s == nullptr) return;
    Vector2 size = s->nativeSize();
    if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x < 0 || size.y < 0) {
        world().log().Warning("Image on " + gameObject().DebugName() + ": sprite '" + s->id() +
                              "' has no usable size; the image keeps its own");
        return;
    }
    RectTransform* rt = rectTransform();
    if (rt == nullptr) rt = gameObject().AddComponent<RectTransform>();
    // Stretched anchors are brought together where the pivot sits, so the image keeps its place.
    Vector2 at = rt->anchorMin + Vector2::Scale(rt->anchorMax - rt->anchorMin, rt->pivot);
    // With equal anchors the span between them is zero, so sizeDelta alone is the size. Anchors 0
    // and 1 with pivot 0.5 both become 0.5.
    rt->anchorMin = at;
    rt->anchorMax = at;
    rt->sizeDelta = size;
}

float Image::fillFraction() const {
    return std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f);
}

Rect Image::drawRect() const {
    Rect r = screenRect();
    Sprite* s = sprite.get();
    if (!preserveAspect || s == nullptr) return r;
    Vector2 n = s->nativeSize();
    if (!(n.x > 0) || !(n.y > 0) || r.width <= 0 || r.height <= 0) return r;
    // The smaller ratio fits both sides: a 100 x 50 sprite in a 200 x 200 rectangle gives k = 2
    // and a 200 x 100 result, with 50 left above and below.
    float k = std::min(r.width / n.x, r.height / n.y);
    Vector2 size{n.x * k, n.y * k};
    Vector2 c = r.center();
    return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

Rect Image::filledRect() const {
    Rect r = drawRect();
    if (type != ImageType::Filled) return r;
    float f = fillFraction();
    if (fillMethod == FillMethod::Horizontal) {
        float w = r.width * f;
        return {fillOrigin == 1 ? r.xMax() - w : r.x, r.y, w, r.height};
    }
    if (fillMethod == FillMethod::Vertical) {
        float h = r.height * f;
        return {r.x, fillOrigin == 1 ? r.yMax() - h : r.y, r.width, h};
    }
    return r;
}

}  // namespace ff
