/*
 * Works out how many screen pixels one canvas unit covers, and which canvas in a chain of parents
 * decides it. A nested canvas defers to the outermost one: scale() combines that canvas's settings
 * with the current screen size and does not read the nested one's own.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace ff {

FF_REGISTER(Canvas) {
    t.FF_FIELD(sortingOrder)
        .FF_FIELD(scaleMode)
        .FF_FIELD(scaleFactor)
        .FF_FIELD(referenceResolution)
        .FF_FIELD(matchWidthOrHeight);
}

bool Canvas::isRootCanvas() const {
    Transform* parent = transform().parent();
    return parent == nullptr || parent->gameObject().GetComponentInParent<Canvas>() == nullptr;
}

const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    // The walk goes on to the top instead of stopping at the first canvas, so the last one found
    // is the outermost.
    for (Transform* t = transform().parent(); t != nullptr; t = t->parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return *root;
}

float Canvas::ScaleFor(Vector2 screen) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return std::isfinite(scaleFactor) && scaleFactor > 0 ? scaleFactor : 1.0f;
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) ||
        !std::isfinite(referenceResolution.x) || !std::isfinite(referenceResolution.y))
        return 1;
    // Blended in log space, so a screen twice as wide and half as tall comes out at 1 when
    // matching halfway, as it should.
    float m = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
    // For a 540 x 960 reference on a 1080 x 960 screen the logs are 1 and 0: matching 0 gives 2,
    // matching 1 gives 1 and 0.5 gives about 1.41.
    float logWidth = std::log2(screen.x / referenceResolution.x);
    float logHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

float Canvas::scale() const {
    return rootCanvas().ScaleFor(world().GetSystem<ScreenSize>().size());
}

Rect Canvas::screenRect() const {
    return RectTransform::FrameOf(gameObject()).ToScreen();
}

}  // namespace ff
