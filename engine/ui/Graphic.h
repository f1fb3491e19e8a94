#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace ff {

class Canvas;
class RectTransform;

// Something the interface draws in its object's rectangle, and what the pointer hits. Drawn
// only while its object is active, it is enabled and a canvas above it is enabled.
class Graphic : public Behaviour {
    FF_CLASS(Graphic, Behaviour)
public:
    Color color = Color::white;
    // False lets the pointer pass through to what is behind (labels on buttons, decorations).
    bool raycastTarget = true;

    // The nearest canvas above or at its object; nullptr when it is under none.
    [[nodiscard]] Canvas* canvas() const;
    [[nodiscard]] RectTransform* rectTransform() const;
    [[nodiscard]] Rect screenRect() const;
    // The product of the canvas groups' alphas down to it.
    [[nodiscard]] float inheritedAlpha() const;
    // Its colour with the groups' alpha applied: what the player draws.
    [[nodiscard]] Color drawColor() const;

protected:
    Graphic() = default;
};

}  // namespace ff
