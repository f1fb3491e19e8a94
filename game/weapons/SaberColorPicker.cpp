/*
 * Copies a pressed swatch's colour into the shared image and moves the marker under that swatch.
 */
#include "game/weapons/SaberColorPicker.h"

namespace ff::game {

FF_REGISTER(SaberColorPicker) {
    t.FF_FIELD(CustomClr).FF_FIELD(marker).FF_OP(PickColor);
}

void SaberColorPicker::PickColor(Image* swatch) {
    if (swatch == nullptr) return;
    CustomClr->color = swatch->color;
    if (marker) {
        // False keeps the marker's local placement, so it sits alike on each swatch.
        marker->transform().SetParent(&swatch->transform(), false);
        marker->transform().SetAsLastSibling();
        marker->gameObject().SetActive(true);
    }
}

}  // namespace ff::game
