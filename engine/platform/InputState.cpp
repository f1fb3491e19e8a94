/*
 * Collects input events between frames and turns them into per-frame state in BeginFrame. Key and
 * button changes are counted in unsampled_ and applied one per key per frame; mouse position and
 * movement wait in pending fields. The getters read the sampled state, so they hold still until
 * the next BeginFrame, except that axis overrides act at once. Mouse buttons share the key arrays
 * through their KeyCode values.
 */
#include "engine/platform/InputState.h"

#include <cmath>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/LogText.h"

namespace ff {
namespace {

// Changes kept per key between two frames; more than this means nobody is sampling.
constexpr std::uint8_t kMaxUnsampled = 8;

}  // namespace

InputState::InputState(Log& log) : log_(log) {}

// Slot 0 belongs to None and is refused like an out-of-range value, so the getters answer false
// for it.
int InputState::Index(KeyCode key) {
    const int index = static_cast<int>(key);
    return index > 0 && index < kKeyCodeCount ? index : -1;
}

void InputState::FeedKey(int index, bool down) {
    const auto i = static_cast<std::size_t>(index);
    // Each waiting change flips the key, so an odd count means the newest fed state is the
    // opposite of held_. With held_ false and one change waiting, latest is true, and another down
    // is a repeat.
    const bool latest = held_[i] != (unsampled_[i] % 2 == 1);
    if (down == latest) return;  // repeats change nothing
    // Counted only on the step from 0 to 1, to match the decrement in BeginFrame when the count
    // returns to 0.
    if (unsampled_[i] == 0) ++keysWaiting_;
    if (unsampled_[i] == kMaxUnsampled) {
        // Dropping the last unsampled change leaves the same end state as adding this one.
        --unsampled_[i];
    } else {
        // Both branches change the count by one, which flips its parity. At the cap of 8 with
        // held_ false, latest is false; a press lowers the count to 7, and latest becomes true.
        ++unsampled_[i];
    }
}

void InputState::SetKey(KeyCode key, bool down) {
    const int index = Index(key);
    if (index >= 0) {
        // insert().second is true only for a code not seen before, so each unknown code is logged
        // once. None is dropped silently.
        FeedKey(index, down);
    } else if (key != KeyCode::None && warnedKeys_.insert(static_cast<int>(key)).second) {
        log_.Warning("Ignored unknown key code " + std::to_string(static_cast<int>(key)));
    }
}

void InputState::SetMouseButton(int button, bool down) {
    if (button >= 0 && button < kMouseButtonCount) {
        // Relies on Mouse0 to Mouse6 being consecutive in KeyCode.
        FeedKey(static_cast<int>(KeyCode::Mouse0) + button, down);
    } else if (warnedButtons_.insert(button).second) {
        log_.Warning("Ignored unknown mouse button " + std::to_string(button));
    }
}

void InputState::SetMousePosition(Vector2 position) {
    if (IsFinite(position)) {
        // The last position fed before a frame wins, while movements in AddMouseDelta add up.
        pendingMousePosition_ = position;
    } else if (!warnedBadMouse_) {
        warnedBadMouse_ = true;
        log_.Warning("Ignored a mouse position or movement that is not a finite number");
    }
}

void InputState::AddMouseDelta(Vector2 delta) {
    if (IsFinite(delta)) {
        pendingMouseDelta_ += delta;
    } else if (!warnedBadMouse_) {
        // The flag is shared with SetMousePosition, so the two give one warning between them.
        warnedBadMouse_ = true;
        log_.Warning("Ignored a mouse position or movement that is not a finite number");
    }
}

void InputState::SetAxisValue(std::string_view name, float value) {
    // Only NaN is refused; infinities and values outside -1 to 1 are stored as given.
    if (std::isnan(value)) {
        log_.Warning("Ignored NaN for axis '" + LogText(name) + "'");
        return;
    }
    overrides_.insert_or_assign(std::string(name), value);
}

void InputState::ClearAxisValue(std::string_view name) {
    if (const auto it = overrides_.find(name); it != overrides_.end()) overrides_.erase(it);
}

// Moves current toward target by at most step. With a step of 0.3 and a target of 1, the axis goes
// 0, 0.3, 0.6, 0.9, 1; a target of -1 at 0.9 then gives -0.3.
float InputState::Smooth(float current, float target, float step) {
    // Reversing direction starts from rest instead of coasting through zero.
    if (target != 0.0f && current != 0.0f && (target > 0.0f) != (current > 0.0f)) current = 0.0f;
    const float diff = target - current;
    // Landing exactly on the target keeps the axis from overshooting and swinging around it.
    if (std::fabs(diff) <= step) return target;
    return current + (diff > 0.0f ? step : -step);
}

float InputState::RawDirection(KeyCode negative, KeyCode negativeAlt, KeyCode positive,
                               KeyCode positiveAlt) const {
    const bool neg = GetKey(negative) || GetKey(negativeAlt);
    const bool pos = GetKey(positive) || GetKey(positiveAlt);
    // Opposite keys held together cancel to 0.
    return (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
}

void InputState::BeginFrame(float unscaledDeltaTime) {
    // Edges last one frame, so they are cleared before new ones are set.
    anyKeyDown_ = false;
    down_.fill(false);
    up_.fill(false);
    // Most frames nobody touched a key: skip the walk over every key code.
    for (std::size_t i = 0; keysWaiting_ > 0 && i < held_.size(); ++i) {
        if (unsampled_[i] == 0) continue;
        // A press and release fed before one frame leave a count of 2: this frame gives the down
        // edge and leaves 1, the next gives the up edge and leaves 0.
        if (--unsampled_[i] == 0) --keysWaiting_;
        held_[i] = !held_[i];
        (held_[i] ? down_[i] : up_[i]) = true;
        anyKeyDown_ = anyKeyDown_ || held_[i];
    }

    mousePosition_ = pendingMousePosition_;
    frameMouseDelta_ = pendingMouseDelta_;
    // Movement starts again from zero each frame, whereas the pending position stays, so a still
    // mouse keeps its place.
    pendingMouseDelta_ = Vector2{};

    // A bad clock must not poison the axes with NaN.
    const float dt = unscaledDeltaTime >= 0.0f ? unscaledDeltaTime : 0.0f;
    // Reads the keys through GetKey, so it must come after the loop that updates held_.
    horizontalRaw_ = RawDirection(KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
    verticalRaw_ = RawDirection(KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
    // With dt at 0 the step is 0, and the axis stays put unless the direction reversed, which
    // resets it to 0.
    horizontal_ = Smooth(horizontal_, horizontalRaw_, kAxisSpeed * dt);
    vertical_ = Smooth(vertical_, verticalRaw_, kAxisSpeed * dt);
}

bool InputState::GetKey(KeyCode key) const {
    const int index = Index(key);
    return index >= 0 && held_[static_cast<std::size_t>(index)];
}

bool InputState::GetKeyDown(KeyCode key) const {
    const int index = Index(key);
    return index >= 0 && down_[static_cast<std::size_t>(index)];
}

bool InputState::GetKeyUp(KeyCode key) const {
    const int index = Index(key);
    return index >= 0 && up_[static_cast<std::size_t>(index)];
}

bool InputState::GetMouseButton(int button) const {
    // The range check comes first because the sum could name an ordinary key: button -1 would land
    // on F12.
    return button >= 0 && button < kMouseButtonCount &&
           GetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button));
}

bool InputState::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtonCount &&
           GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button));
}

bool InputState::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtonCount &&
           GetKeyUp(static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button));
}

Vector3 InputState::mousePosition() const {
    return {mousePosition_.x, mousePosition_.y, 0.0f};
}

InputState::Axis InputState::AxisFromName(std::string_view name) {
    if (name == "Horizontal") return Axis::Horizontal;
    if (name == "Vertical") return Axis::Vertical;
    if (name == "Mouse X") return Axis::MouseX;
    if (name == "Mouse Y") return Axis::MouseY;
    return Axis::Unknown;
}

float InputState::AxisValue(std::string_view name, bool raw) const {
    // Overrides come first, so they can replace a built-in axis as well as add a new name, and raw
    // makes no difference to them.
    if (const auto it = overrides_.find(name); it != overrides_.end()) return it->second;
    switch (AxisFromName(name)) {
        case Axis::Horizontal:
            return raw ? horizontalRaw_ : horizontal_;
        case Axis::Vertical:
            return raw ? verticalRaw_ : vertical_;
        case Axis::MouseX:
            // Mouse axes are not smoothed, so raw and normal reads agree.
            return frameMouseDelta_.x * kMouseSensitivity;
        case Axis::MouseY:
            return frameMouseDelta_.y * kMouseSensitivity;
        case Axis::Unknown:
            break;
    }
    // Looking up by view first avoids building a string on every later read of the same unknown
    // name.
    if (warnedAxes_.find(name) == warnedAxes_.end()) {
        warnedAxes_.emplace(name);
        log_.Warning("Input axis '" + LogText(name) + "' is not set up");
    }
    return 0.0f;
}

float InputState::GetAxis(std::string_view name) const {
    return AxisValue(name, false);
}

float InputState::GetAxisRaw(std::string_view name) const {
    return AxisValue(name, true);
}

bool InputState::anyKey() const {
    // Covers mouse buttons too, as they live in the same array.
    for (const bool held : held_) {
        if (held) return true;
    }
    return false;
}

bool InputState::anyKeyDown() const {
    return anyKeyDown_;
}

}  // namespace ff
