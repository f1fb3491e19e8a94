#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace ff {

class Toggle;

// Makes the active toggles that name it a set of which at most one is on.
class ToggleGroup : public Behaviour {
    FF_CLASS(ToggleGroup, Behaviour)
public:
    // False: once one is on, clicking it does not turn it off.
    bool allowSwitchOff = false;

    // The active toggles of the group, in scene order.
    [[nodiscard]] std::vector<Toggle*> toggles() const;
    [[nodiscard]] bool anyTogglesOn() const;
    void SetAllTogglesOff();
    // Turns every toggle of the group but `on` off, telling their listeners when `notify`.
    void TurnOthersOff(const Toggle& on, bool notify);
};

}  // namespace ff
