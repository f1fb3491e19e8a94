#include "engine/ui/OnScreenStick.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace ff {

FF_REGISTER(OnScreenStick) {
    t.FF_FIELD(knob).FF_FIELD(movementRange).FF_FIELD(horizontalAxis).FF_FIELD(verticalAxis);
}

void OnScreenStick::PushTo(Vector2 point) {
    if (!IsFinite(point)) return;
    const UiFrame frame = RectTransform::FrameOf(gameObject());
    // A branch scaled to nothing has no direction to read.
    if (!(frame.scale.x > 0) || !(frame.scale.y > 0)) return;
    const Vector2 centre = frame.ToScreen().center();
    const Vector2 units{(point.x - centre.x) / frame.scale.x, (point.y - centre.y) / frame.scale.y};
    Show(Vector2::ClampMagnitude(units / movementRange, 1.0f));
    world().input().SetAxisValue(horizontalAxis, value_.x);
    world().input().SetAxisValue(verticalAxis, value_.y);
}

void OnScreenStick::Show(Vector2 value) {
    value_ = value;
    if (RectTransform* k = knob.get()) k->anchoredPosition = value * movementRange;
}

void OnScreenStick::Release() {
    if (!held_) return;
    held_ = false;
    Show(Vector2::zero);
    world().input().ClearAxisValue(horizontalAxis);
    world().input().ClearAxisValue(verticalAxis);
}

void OnScreenStick::OnPointerDown(Vector2 point) {
    held_ = true;
    PushTo(point);
}

void OnScreenStick::OnPointerDrag(Vector2 point) {
    if (held_) PushTo(point);
}

void OnScreenStick::OnPointerUp(Vector2 /*point*/, bool /*over*/) {
    Release();
}

void OnScreenStick::OnDisable() {
    // The event system sends nothing to a hidden widget, so a stick hidden while held (the
    // pause dialog over the HUD) would otherwise keep the player walking.
    Release();
}

void OnScreenStick::Validate(std::vector<std::string>& problems) const {
    if (!(movementRange > 0) || !std::isfinite(movementRange))
        problems.push_back("field 'movementRange': must be a positive number of layout units, got " +
                           std::to_string(movementRange));
    if (horizontalAxis.empty()) problems.push_back("field 'horizontalAxis': name the axis the stick drives");
    if (verticalAxis.empty()) problems.push_back("field 'verticalAxis': name the axis the stick drives");
}

}  // namespace ff
