/*
 * Turns anchors, pivots and sizes into screen rectangles. FrameOf recurses up to a root canvas or
 * the topmost object, then ChildFrame places each level inside its parent's frame on the way back
 * down, and ToScreen converts the result to pixels. No frame is stored, so a query repeats the
 * walk and sees current values. SetScreenPosition runs the same steps backwards to find an
 * anchoredPosition.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace ff {

FF_REGISTER(RectTransform) {
    t.FF_FIELD(anchorMin).FF_FIELD(anchorMax).FF_FIELD(pivot).FF_FIELD(sizeDelta).FF_FIELD(anchoredPosition);
}

Rect UiFrame::ToScreen() const {
    float x0 = origin.x + rect.xMin() * scale.x;
    float x1 = origin.x + rect.xMax() * scale.x;
    float y0 = origin.y + rect.yMin() * scale.y;
    float y1 = origin.y + rect.yMax() * scale.y;
    // A negative scale mirrors the rectangle; it still covers the same pixels.
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    return Rect::MinMax(x0, y0, x1, y1);
}

namespace {

const Canvas* RootCanvasAt(const GameObject& object) {
    const Canvas* canvas = object.GetComponent<Canvas>();
    if (canvas == nullptr) return nullptr;
    return canvas->isRootCanvas() ? canvas : nullptr;
}

UiFrame ScreenFrame(const GameObject& object, float pixelsPerUnit) {
    Vector2 screen = object.world().GetSystem<ScreenSize>().size();
    UiFrame f;
    f.scale = {pixelsPerUnit, pixelsPerUnit};
    // Dividing by the scale makes the rectangle cover the screen exactly: 1080 pixels at scale 2
    // are 540 units.
    f.rect = {0, 0, screen.x / pixelsPerUnit, screen.y / pixelsPerUnit};
    return f;
}

}  // namespace

UiFrame RectTransform::FrameOf(const GameObject& object) {
    // A root canvas ends the recursion, so its own RectTransform and parents have no influence on
    // its frame.
    if (const Canvas* canvas = RootCanvasAt(object)) return ScreenFrame(object, canvas->scale());
    Transform* parent = object.transform().parent();
    UiFrame outer = parent != nullptr ? FrameOf(parent->gameObject()) : ScreenFrame(object, 1);
    return ChildFrame(outer, object);
}

UiFrame RectTransform::ChildFrame(const UiFrame& parent, const GameObject& child) {
    return ChildFrame(parent, child.GetComponent<RectTransform>(), child.transform().localScale());
}

namespace {

// The anchors' span in the parent's rectangle, and where the pivot sits before the offset.
struct Anchored {
    Vector2 span;
    Vector2 pivotAt;
};

Anchored AnchorsIn(const Rect& p, const RectTransform& rt) {
    Vector2 aMin{p.x + rt.anchorMin.x * p.width, p.y + rt.anchorMin.y * p.height};
    Vector2 aMax{p.x + rt.anchorMax.x * p.width, p.y + rt.anchorMax.y * p.height};
    Vector2 span = aMax - aMin;
    return {span, aMin + Vector2::Scale(span, rt.pivot)};
}

}  // namespace

UiFrame RectTransform::ChildFrame(const UiFrame& parent, const RectTransform* rt, const Vector3& scale) {
    if (rt == nullptr) return parent;
    Anchored a = AnchorsIn(parent.rect, *rt);
    // In a parent 300 wide, anchors 0 to 1 with a sizeDelta of -20 give 280; with equal anchors
    // sizeDelta is the whole size.
    Vector2 size = a.span + rt->sizeDelta;
    Vector2 pivotAt = a.pivotAt + rt->anchoredPosition;

    UiFrame f;
    // pivotAt is in the parent's units, so it takes the parent's scale alone. The child's own
    // scale applies only to what is measured from its pivot, which keeps the pivot in place while
    // the object is scaled.
    f.origin = parent.origin + Vector2::Scale(pivotAt, parent.scale);
    f.scale = Vector2::Scale(parent.scale, {scale.x, scale.y});
    // Pivot 0.25 on a width of 100 puts the left edge at -25 and the right at 75.
    f.rect = {-size.x * rt->pivot.x, -size.y * rt->pivot.y, size.x, size.y};
    return f;
}

Rect RectTransform::Snap(const Rect& r) {
    // Halves go up for negative values too: -2.5 becomes -2, where std::round would give -3.
    auto round = [](float v) { return std::floor(v + 0.5f); };
    return Rect::MinMax(round(r.xMin()), round(r.yMin()), round(r.xMax()), round(r.yMax()));
}

Rect RectTransform::screenRect() const {
    return FrameOf(gameObject()).ToScreen();
}

Rect RectTransform::pixelRect() const {
    return Snap(screenRect());
}

void RectTransform::SetScreenPosition(Vector2 pixel) {
    const GameObject& object = gameObject();
    if (RootCanvasAt(object) != nullptr) return;  // a root canvas always spans the screen
    Transform* parent = object.transform().parent();
    UiFrame outer = parent != nullptr ? FrameOf(parent->gameObject()) : ScreenFrame(object, 1);
    // Undoes the origin step of ChildFrame. A parent scale of zero gives infinity or NaN here,
    // which the check below catches before the field is changed.
    Vector2 local{(pixel.x - outer.origin.x) / outer.scale.x, (pixel.y - outer.origin.y) / outer.scale.y};
    Vector2 offset = local - AnchorsIn(outer.rect, *this).pivotAt;
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
        world().log().Warning("RectTransform on " + object.DebugName() + ": cannot be placed at (" +
                              std::to_string(pixel.x) + ", " + std::to_string(pixel.y) +
                              ") (not a number, or a parent scaled to nothing); it stays where it is");
        return;
    }
    anchoredPosition = offset;
}

Rect RectTransform::rect() const {
    return FrameOf(gameObject()).rect;
}

}  // namespace ff
