/*
 * Turns a press and release into one step through the store, measured between the two pointer
 * positions.
 */
#include "game/store/StoreSwipe.h"

#include <cmath>

#include "engine/render/Screen.h"

namespace ff::game {

FF_REGISTER(StoreSwipe) {
    t.FF_FIELD(store).FF_FIELD(minDistance).FF_OP(Hold);
}

void StoreSwipe::Hold(bool down) {
    const Vector3 pointer = Input::mousePosition();
    if (down) {
        start_ = {pointer.x, pointer.y};
        held_ = true;
        return;
    }
    if (!held_) return;
    held_ = false;
    const float dx = pointer.x - start_.x;
    const float dy = pointer.y - start_.y;
    // At width 1000 and minDistance 0.12, dx -150 with dy 40 passes 120 and means "Next"; an exact
    // diagonal is ignored.
    if (std::fabs(dx) < minDistance * static_cast<float>(Screen::width()) || std::fabs(dx) <= std::fabs(dy)) return;
    store->BtnController(dx < 0 ? "Next" : "Previous");
}

}  // namespace ff::game
