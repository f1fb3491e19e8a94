/*
 * A release over the button and a press from code both go through Press, so neither reaches the
 * bindings or listeners unless the button is interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/World.h"

namespace ff {

FF_REGISTER(Button) {
    t.FF_FIELD(onClick).FF_OP(Press);
}

bool Button::Press() {
    if (!isInteractable()) return false;
    listeners_.Notify(*this, onClick, "onClick");
    return true;
}

void Button::OnPointerUp(Vector2 /*point*/, bool over) {
    if (over) Press();
}

void Button::Validate(std::vector<std::string>& problems) const {
    UiBinding::ValidateAll(onClick, ArgKind::None, "onClick", problems);
}

}  // namespace ff
