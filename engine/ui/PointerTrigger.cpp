/*
 * Turns pointer presses and releases into a bool sent to the bindings and listeners, both through
 * Fire.
 */
#include "engine/ui/PointerTrigger.h"

#include "engine/core/World.h"

namespace ff {

FF_REGISTER(PointerTrigger) {
    t.FF_FIELD(onPointerDown).FF_FIELD(onPointerUp);
}

void PointerTrigger::Fire(bool down) {
    // Set before notifying, so a handler that asks isHeld sees the new state.
    held_ = down;
    listeners_.Notify(*this, down ? onPointerDown : onPointerUp, down ? "onPointerDown" : "onPointerUp",
                      down);
}

void PointerTrigger::OnPointerDown(Vector2 /*point*/) {
    Fire(true);
}

void PointerTrigger::OnPointerUp(Vector2 /*point*/, bool /*over*/) {
    Fire(false);
}

void PointerTrigger::OnDisable() {
    // Cleared here and not through Fire, so no release event goes out.
    held_ = false;
}

void PointerTrigger::Validate(std::vector<std::string>& problems) const {
    UiBinding::ValidateAll(onPointerDown, ArgKind::Bool, "onPointerDown", problems);
    UiBinding::ValidateAll(onPointerUp, ArgKind::Bool, "onPointerUp", problems);
}

}  // namespace ff
