#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiListeners.h"

namespace ff {

class ToggleGroup;

// An on/off switch that flips when clicked. In a group, turning one on turns the others
// off, and (unless the group allows none) clicking the one that is on leaves it on.
class Toggle : public Selectable {
    FF_CLASS(Toggle, Selectable)
public:
    // The check mark: enabled exactly while the toggle is on.
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    std::vector<UiBinding> onValueChanged;

    [[nodiscard]] bool isOn() const { return isOn_; }
    // Calls the bindings and listeners when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // A click from code: flips the toggle if it is interactable. True when it clicked.
    bool Press();

    // Called with the new state after the bindings; not copied with the object.
    void AddListener(std::function<void(bool)> fn) { listeners_.Add(std::move(fn)); }
    void RemoveAllListeners() { listeners_.Clear(); }

    void Awake() override;
    void OnPointerUp(Vector2 point, bool over) override;
    void Validate(std::vector<std::string>& problems) const override;

private:
    void Set(bool on, bool notify);
    void ShowState();

    bool isOn_ = true;
    UiListeners<bool> listeners_;
};

}  // namespace ff
