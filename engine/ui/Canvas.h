#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace ff {

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
FF_ENUM(CanvasScaleMode, {"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1})

// The root of a piece of screen-space interface drawn over the scene. Its children are laid
// out in canvas units; with ScaleWithScreenSize a unit is a pixel of the reference resolution,
// so a layout made for one phone fits another. Higher sorting orders are drawn (and hit) on
// top. A canvas under another canvas is a plain layout node of the outer one: it takes the
// outer one's order and scale, and disabling it hides what is below it.
class Canvas : public Behaviour {
    FF_CLASS(Canvas, Behaviour)
public:
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // Pixels per unit with ConstantPixelSize.
    float scaleFactor = 1;
    Vector2 referenceResolution{540, 960};
    // 0 fits the width of the reference to the screen, 1 the height; between, a blend of the two.
    float matchWidthOrHeight = 0;

    // Pixels per canvas unit on the current screen (that of the root canvas when nested).
    [[nodiscard]] float scale() const;
    [[nodiscard]] bool isRootCanvas() const;
    // The outermost canvas above or at this one.
    [[nodiscard]] const Canvas& rootCanvas() const;
    // The screen, in pixels, for a root canvas; the laid out rectangle for a nested one.
    [[nodiscard]] Rect screenRect() const;

    // The scale of a root canvas for a screen of the given size.
    [[nodiscard]] float ScaleFor(Vector2 screen) const;
};

}  // namespace ff
