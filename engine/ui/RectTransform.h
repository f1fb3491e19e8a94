#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace ff {

class GameObject;

// Where an object's layout units land on the screen: a local point q is at origin + q * scale
// (per axis), and `rect` is the object's rectangle in those units, its pivot at 0.
struct UiFrame {
    Vector2 origin;
    Vector2 scale{1, 1};
    Rect rect;

    [[nodiscard]] Rect ToScreen() const;
};

// The layout rectangle of a UI object, beside its Transform. Anchors are fractions of the
// parent's rectangle; sizeDelta and anchoredPosition are in canvas units, which the canvas
// scales to pixels. The Transform's local scale (x, y) scales the object and its children
// about the pivot, so scale tweens work on widgets; its position and rotation are not used.
// An object under a canvas without a RectTransform fills its parent.
class RectTransform final : public Component {
    FF_CLASS(RectTransform, Component)
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition;

    // The rectangle in screen pixels, origin bottom-left, through the parents up to the canvas.
    [[nodiscard]] Rect screenRect() const;
    // The same with its edges rounded to whole pixels, as it is drawn.
    [[nodiscard]] Rect pixelRect() const;
    // The rectangle in canvas units relative to the pivot.
    [[nodiscard]] Rect rect() const;
    // Moves it (through anchoredPosition) so that its pivot lands on a screen point in pixels:
    // markers that follow something in the world. A point that is not a number, or a parent
    // scaled to nothing, leaves it where it is (logged).
    void SetScreenPosition(Vector2 pixel);

    // The frame of any object: a root canvas spans the screen; an object with a RectTransform
    // is laid out in its parent's frame; any other object shares its parent's. Objects under
    // no canvas are laid out against the screen at one unit per pixel.
    [[nodiscard]] static UiFrame FrameOf(const GameObject& object);
    // The frame of `child` inside its parent's frame (`child` is not a root canvas).
    [[nodiscard]] static UiFrame ChildFrame(const UiFrame& parent, const GameObject& child);
    // The same given the child's RectTransform (nullptr: the parent's frame) and local scale.
    [[nodiscard]] static UiFrame ChildFrame(const UiFrame& parent, const RectTransform* rt,
                                            const Vector3& scale);
    // Edges rounded to the nearest pixel.
    [[nodiscard]] static Rect Snap(const Rect& r);
};

}  // namespace ff
