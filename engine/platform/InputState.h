#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/KeyCode.h"

namespace ff {

class Log;

// The game's view of the keyboard and mouse. A backend (or a test) feeds events at any time;
// BeginFrame() turns them into the frame's state, so a frame sees one consistent picture and
// every press shows as a down edge in some frame, even if it was released before that frame.
class InputState {
public:
    static constexpr float kMouseSensitivity = 0.1f;
    // Units per second the smoothed "Horizontal"/"Vertical" axes move toward the keys.
    static constexpr float kAxisSpeed = 3.0f;

    explicit InputState(Log& log);

    // --- Feeding side
    void SetKey(KeyCode key, bool down);
    // Buttons 0..6; others are logged and ignored. Button n is also KeyCode::Mouse<n>.
    void SetMouseButton(int button, bool down);
    // Pixels, origin bottom-left.
    void SetMousePosition(Vector2 position);
    void AddMouseDelta(Vector2 delta);
    // Overrides a named axis (for example a virtual stick) for both GetAxis and GetAxisRaw until
    // cleared. Takes effect at once.
    void SetAxisValue(std::string_view name, float value);
    void ClearAxisValue(std::string_view name);
    void SetCursorLocked(bool locked) { cursorLocked_ = locked; }

    // Called once per frame at the input phase with the frame's unscaled delta time.
    void BeginFrame(float unscaledDeltaTime);

    // --- Game side
    [[nodiscard]] bool GetKey(KeyCode key) const;
    [[nodiscard]] bool GetKeyDown(KeyCode key) const;
    [[nodiscard]] bool GetKeyUp(KeyCode key) const;
    [[nodiscard]] bool GetMouseButton(int button) const;
    [[nodiscard]] bool GetMouseButtonDown(int button) const;
    [[nodiscard]] bool GetMouseButtonUp(int button) const;
    [[nodiscard]] Vector3 mousePosition() const;
    [[nodiscard]] Vector2 mouseDelta() const { return frameMouseDelta_; }
    // "Horizontal", "Vertical", "Mouse X", "Mouse Y" or an override; other names give 0 and one
    // warning per name.
    [[nodiscard]] float GetAxis(std::string_view name) const;
    [[nodiscard]] float GetAxisRaw(std::string_view name) const;
    [[nodiscard]] bool anyKey() const;
    [[nodiscard]] bool anyKeyDown() const;
    [[nodiscard]] bool cursorLocked() const { return cursorLocked_; }

private:
    enum class Axis { Horizontal, Vertical, MouseX, MouseY, Unknown };

    static Axis AxisFromName(std::string_view name);
    // Index into the key arrays, or -1 for None and values outside the enum.
    static int Index(KeyCode key);
    float AxisValue(std::string_view name, bool raw) const;
    float RawDirection(KeyCode negative, KeyCode negativeAlt, KeyCode positive, KeyCode positiveAlt) const;
    static float Smooth(float current, float target, float step);
    void FeedKey(int index, bool down);

    Log& log_;

    // Per key: state this frame, edges this frame, and how many changes were fed but not yet
    // sampled. Fed changes alternate, so a count is enough; one is applied per frame so that a
    // press and release between two frames still give a down frame and then an up frame.
    std::array<bool, kKeyCodeCount> held_{};
    std::array<bool, kKeyCodeCount> down_{};
    std::array<bool, kKeyCodeCount> up_{};
    std::array<std::uint8_t, kKeyCodeCount> unsampled_{};
    int keysWaiting_ = 0;  // keys whose unsampled_ is not 0

    Vector2 pendingMousePosition_{};
    Vector2 mousePosition_{};
    Vector2 pendingMouseDelta_{};
    Vector2 frameMouseDelta_{};
    float horizontal_ = 0.0f;
    float vertical_ = 0.0f;
    float horizontalRaw_ = 0.0f;
    float verticalRaw_ = 0.0f;
    bool cursorLocked_ = false;
    bool anyKeyDown_ = false;
    bool warnedBadMouse_ = false;

    std::map<std::string, float, std::less<>> overrides_;
    mutable std::set<std::string, std::less<>> warnedAxes_;
    std::set<int> warnedKeys_;
    std::set<int> warnedButtons_;
};

}  // namespace ff
