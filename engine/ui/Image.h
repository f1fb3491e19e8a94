#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/math/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace ff {

enum class ImageType { Simple = 0, Filled = 3 };
FF_ENUM(ImageType, {"Simple", 0}, {"Filled", 3})

// How a Filled image grows with its fill amount.
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };
FF_ENUM(FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 4})

// A sprite (or a plain patch of colour without one) in the rectangle. A Filled image shows
// only the part given by fillAmount: progress bars, batteries, countdown rings.
class Image : public Graphic {
    FF_CLASS(Image, Graphic)
public:
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from
    // the top. Radial360: the quarter it starts from, 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1;  // 0..1; values outside are taken at the nearest end
    bool fillClockwise = true;
    // Draws the sprite as large as fits without stretching it.
    bool preserveAspect = false;

    // Sizes the rectangle to the sprite's own size in pixels (in canvas units). Without a
    // sprite nothing changes; an object without a RectTransform gets one.
    void SetNativeSize();

    // fillAmount within 0..1 (0 for NaN).
    [[nodiscard]] float fillFraction() const;
    // Where the sprite is drawn: the rectangle, or the centred part of it that keeps the
    // sprite's aspect.
    [[nodiscard]] Rect drawRect() const;
    // The part of drawRect that shows: all of it unless Filled horizontally or vertically
    // (a radial fill is cut by the player).
    [[nodiscard]] Rect filledRect() const;
};

}  // namespace ff
