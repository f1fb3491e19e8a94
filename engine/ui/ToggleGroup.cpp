/*
 * Finds a group's toggles by scanning the world on each call, so there is no member list to keep
 * up to date, and switches them off through their own setters.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/core/World.h"
#include "engine/ui/Toggle.h"

namespace ff {

FF_REGISTER(ToggleGroup) {
    t.FF_FIELD(allowSwitchOff).FF_OP(SetAllTogglesOff);
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : world().FindObjectsOfType<Toggle>())
        if (t->group.get() == this && !t->destroying()) out.push_back(t);
    return out;
}

bool ToggleGroup::anyTogglesOn() const {
    for (Toggle* t : toggles())
        if (t->isOn()) return true;
    return false;
}

void ToggleGroup::SetAllTogglesOff() {
    for (Toggle* t : toggles())
        t->SetIsOn(false);
}

// Turning a toggle off does not call back into the group, so Toggle::Set and this method do not
// recurse; toggles already off return early and notify no one.
void ToggleGroup::TurnOthersOff(const Toggle& on, bool notify) {
    for (Toggle* t : toggles()) {
        if (t == &on) continue;
        if (notify) {
            t->SetIsOn(false);
        } else {
            t->SetIsOnWithoutNotify(false);
        }
    }
}

}  // namespace ff
