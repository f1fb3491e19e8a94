/*
 * Answers where a graphic sits and how it is tinted by asking the hierarchy on each call: the
 * rectangle comes from the layout frames, the alpha from the canvas groups. Nothing is cached, so
 * changes above show at the next call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace ff {

FF_REGISTER(Graphic) {
    t.FF_FIELD(color).FF_FIELD(raycastTarget);
}

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

Rect Graphic::screenRect() const {
    return RectTransform::FrameOf(gameObject()).ToScreen();
}

float Graphic::inheritedAlpha() const {
    return CanvasGroup::StateOf(gameObject()).alpha;
}

Color Graphic::drawColor() const {
    Color c = color;
    c.a *= inheritedAlpha();
    return c;
}

}  // namespace ff
