#include "engine/ui/Button.h"

#include "engine/core/World.h"

namespace ff {

FF_REGISTER(Button) {
    t.Field("onClick", &Button::onClick).Operation("Press", &Button::Press);
}

bool Button::Press() {
    if (!isInteractable()) return false;
    UiBinding::InvokeAll(onClick, *this, "onClick", OpArg{});
    for (const auto& fn : listeners_.snapshot())
        world().Guard(this, "onClick listener", fn);
    return true;
}

void Button::OnPointerUp(Vector2 /*point*/, bool over) {
    if (over) Press();
}

void Button::Validate(std::vector<std::string>& problems) const {
    UiBinding::ValidateAll(onClick, ArgKind::None, "onClick", problems);
}

}  // namespace ff
