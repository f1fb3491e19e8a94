#pragma once

#include <functional>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiListeners.h"

namespace ff {

// Calls its bindings when clicked: pressed and released over it while interactable.
class Button : public Selectable {
    FF_CLASS(Button, Selectable)
public:
    std::vector<UiBinding> onClick;

    // A click from code, as the pointer would make it: nothing happens unless the button is
    // interactable. True when it clicked.
    bool Press();
    // Called after the bindings on every click; not copied with the object.
    void AddListener(std::function<void()> fn) { listeners_.Add(std::move(fn)); }
    void RemoveAllListeners() { listeners_.Clear(); }

    void OnPointerUp(Vector2 point, bool over) override;
    void Validate(std::vector<std::string>& problems) const override;

private:
    UiListeners<> listeners_;
};

}  // namespace ff
