#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiListeners.h"

namespace ff {

// A widget that reports the press and the release themselves rather than a click: buttons
// held down to fire or to keep something lit. Its events send true on the press and false on
// the release, so one operation taking a bool can follow the pointer through "Dynamic"; the
// release comes wherever the pointer is let go. Put it in place of a Button (the first widget
// of an object takes its presses).
class PointerTrigger : public Selectable {
    FF_CLASS(PointerTrigger, Selectable)
public:
    std::vector<UiBinding> onPointerDown;
    std::vector<UiBinding> onPointerUp;

    // Between a press and its release. A trigger that is disabled or deactivated while held
    // is let go quietly: the event system sends nothing to it then.
    [[nodiscard]] bool isHeld() const { return held_; }

    // Called with true on each press and false on each release, after the bindings; not
    // copied with the object.
    void AddListener(std::function<void(bool)> fn) { listeners_.Add(std::move(fn)); }
    void RemoveAllListeners() { listeners_.Clear(); }

    void OnPointerDown(Vector2 point) override;
    void OnPointerUp(Vector2 point, bool over) override;
    void OnDisable() override;
    void Validate(std::vector<std::string>& problems) const override;

private:
    void Fire(bool down);

    bool held_ = false;
    UiListeners<bool> listeners_;
};

}  // namespace ff
