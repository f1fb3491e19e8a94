/*
 * Keeps a number inside a range, shows it by moving anchors and lets the pointer change it.
 * Pointer events become a fraction of the slider's rectangle, then a value, and end in one private
 * setter that clamps, stores, moves the anchors and, if asked, notifies. Awake bypasses that
 * setter, so bringing a loaded value into range calls no listener.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace ff {

FF_REGISTER(Slider) {
    t.FF_FIELD(minValue)
        .FF_FIELD(maxValue)
        .FF_FIELD(wholeNumbers)
        .FF_FIELD_AS("value", value_)
        .FF_FIELD(direction)
        .FF_FIELD(fillRect)
        .FF_FIELD(handleRect)
        .FF_FIELD(onValueChanged)
        .FF_OP(SetValue)
        .FF_OP(SetValueWithoutNotify)
        .FF_OP(SetNormalizedValue);
}

float Slider::Clamp(float v) const {
    // A range given the wrong way round still holds the value between its two ends.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    // Halves round away from zero, so 2.5 becomes 3; the clamp comes last so rounding cannot push
    // the result past an end.
    if (wholeNumbers) v = std::round(v);
    return std::clamp(v, lo, hi);
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) {
        world().log().Warning("Slider on " + gameObject().DebugName() + ": refused to set the value to NaN");
        return;
    }
    float next = Clamp(v);
    // Compared after clamping: in a range of 0 to 1, asking for 5 while at 1 changes nothing and
    // notifies no one.
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (!notify) return;
    listeners_.Notify(*this, onValueChanged, "onValueChanged", value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    float span = maxValue - minValue;
    // Equal ends would divide by zero, and two huge ends can overflow the span to infinity.
    if (span == 0 || !std::isfinite(span)) return 0;
    // A reversed range works too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value_ - minValue) / span, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) return;
    t = std::clamp(t, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::Awake() {
    // The scene's value may lie outside the scene's range.
    float v = std::isnan(value_) ? minValue : value_;
    value_ = Clamp(v);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom ? 1 : 0;
    // At 0.25 from right to left, the handle sits at 0.75 and the fill spans 0.75 to 1.
    float at = reverse ? 1 - n : n;
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin[axis] = reverse ? at : 0;
        fill->anchorMax[axis] = reverse ? 1 : at;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

void Slider::DragTo(Vector2 point) {
    Rect r = screenRect();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    float length = vertical ? r.height : r.width;
    // Written this way round, the test also rejects a NaN length.
    if (!(length > 0)) return;
    float t = vertical ? (point.y - r.y) / length : (point.x - r.x) / length;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(Vector2 point) {
    DragTo(point);
}

void Slider::OnPointerDrag(Vector2 point) {
    DragTo(point);
}

void Slider::Validate(std::vector<std::string>& problems) const {
    UiBinding::ValidateAll(onValueChanged, ArgKind::Float, "onValueChanged", problems);
}

}  // namespace ff
