#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace ff {

// A widget the pointer works: buttons, sliders, toggles. It takes the presses that land on
// any graphic of its object or below it (a button's label, say), unless a nearer widget
// takes them first. While it is not interactable it still takes them, and does nothing.
class Selectable : public Behaviour {
    FF_CLASS(Selectable, Behaviour)
public:
    bool interactable = true;

    // Its own switch and those of the canvas groups above it, while active and enabled.
    [[nodiscard]] bool isInteractable() const;
    // Its rectangle on the screen.
    [[nodiscard]] Rect screenRect() const;

    // ---- from the UI event system (only while interactable) ----
    virtual void OnPointerDown(Vector2 /*point*/) {}
    virtual void OnPointerDrag(Vector2 /*point*/) {}
    // `over`: the pointer came up over this same widget, which makes a click.
    virtual void OnPointerUp(Vector2 /*point*/, bool /*over*/) {}

protected:
    Selectable() = default;
};

}  // namespace ff
