#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace ff::game {

// The saber level's colour palette: a swatch pressed gives its colour to the colour image the
// light controller tints the blade from, and the marker ring (hidden until a first pick)
// moves onto that swatch.
class SaberColorPicker : public Behaviour {
    FF_CLASS(SaberColorPicker, Behaviour)
public:
    Ref<Image> CustomClr;
    Ref<RectTransform> marker;

    void PickColor(Image* swatch);
};

}  // namespace ff::game
