#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace ff {

// A thumb stick drawn on the screen: while the pointer holds it, the offset of the pointer
// from its centre, as a fraction of `movementRange` and never longer than 1, drives two input
// axes ("Horizontal" and "Vertical" by default) in place of the keys. Let go, hidden or
// switched off, it hands the axes back to the keyboard and its knob returns to the centre.
class OnScreenStick : public Selectable {
    FF_CLASS(OnScreenStick, Selectable)
public:
    // Moved with the pointer, within movementRange of the centre (optional).
    Ref<RectTransform> knob;
    // How far from the centre a full push is, in the stick's own layout units.
    float movementRange = 60;
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

    // The push, each axis in -1..1 and the length at most 1; zero while not held.
    [[nodiscard]] Vector2 value() const { return value_; }
    [[nodiscard]] bool isHeld() const { return held_; }

    void OnPointerDown(Vector2 point) override;
    void OnPointerDrag(Vector2 point) override;
    void OnPointerUp(Vector2 point, bool over) override;
    void OnDisable() override;
    void Validate(std::vector<std::string>& problems) const override;

private:
    void PushTo(Vector2 point);
    void Show(Vector2 value);
    void Release();

    Vector2 value_;
    bool held_ = false;
};

}  // namespace ff
