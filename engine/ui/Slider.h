#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiListeners.h"

namespace ff {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
FF_ENUM(SliderDirection, {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3})

// A value between two ends that the pointer drags along the slider's rectangle. The value
// is always within the range (and whole with wholeNumbers); the bindings hear of a change
// only when the value really changes.
class Slider : public Selectable {
    FF_CLASS(Slider, Selectable)
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    // Optional: stretched along the direction up to the value (the filled bar), and moved to it.
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    std::vector<UiBinding> onValueChanged;

    [[nodiscard]] float value() const { return value_; }
    // Clamps (and rounds); calls the bindings and listeners when the value changes.
    void SetValue(float v);
    // The same without telling anyone (restoring a saved setting, say).
    void SetValueWithoutNotify(float v);
    // 0 at minValue, 1 at maxValue.
    [[nodiscard]] float normalizedValue() const;
    void SetNormalizedValue(float t);

    // Called with the new value after the bindings; not copied with the object.
    void AddListener(std::function<void(float)> fn) { listeners_.Add(std::move(fn)); }
    void RemoveAllListeners() { listeners_.Clear(); }

    void Awake() override;
    void OnPointerDown(Vector2 point) override;
    void OnPointerDrag(Vector2 point) override;
    void Validate(std::vector<std::string>& problems) const override;

private:
    [[nodiscard]] float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void DragTo(Vector2 point);

    float value_ = 0;
    UiListeners<float> listeners_;
};

}  // namespace ff
