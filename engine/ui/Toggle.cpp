#include "engine/ui/Toggle.h"

#include "engine/core/World.h"
#include "engine/ui/ToggleGroup.h"

namespace ff {

FF_REGISTER(Toggle) {
    t.FF_FIELD_AS("isOn", isOn_)
        .FF_FIELD(graphic)
        .FF_FIELD(group)
        .FF_FIELD(onValueChanged)
        .FF_OP(SetIsOn)
        .FF_OP(SetIsOnWithoutNotify)
        .FF_OP(Press);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowState();
    // The others go off first, so listeners of this one see the group as it ends up.
    // A toggle or group on its way out takes no part in the group any more.
    if (on && !destroying()) {
        if (ToggleGroup* g = group.get(); g != nullptr && !g->destroying()) g->TurnOthersOff(*this, notify);
    }
    if (!notify) return;
    listeners_.Notify(*this, onValueChanged, "onValueChanged", on);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

bool Toggle::Press() {
    if (!isInteractable()) return false;
    ToggleGroup* g = group.get();
    if (isOn_ && g != nullptr && !g->allowSwitchOff) return true;
    SetIsOn(!isOn_);
    return true;
}

void Toggle::Awake() {
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* mark = graphic.get()) mark->SetEnabled(isOn_);
}

void Toggle::OnPointerUp(Vector2 /*point*/, bool over) {
    if (over) Press();
}

void Toggle::Validate(std::vector<std::string>& problems) const {
    UiBinding::ValidateAll(onValueChanged, ArgKind::Bool, "onValueChanged", problems);
}

}  // namespace ff
