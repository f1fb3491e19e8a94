/*
 * Groups static calls into small structs without data, so game code can reach a service without
 * holding a world. Each call looks up World::Current() again and keeps nothing, so the same line
 * reaches another world once the current one changes, and it needs a world to be current. Besides
 * the forwards, the header registers the key code enum during static initialisation.
 */
#pragma once

// Static facades for game code: each forwards to the current world's service, so behaviour
// classes read like scripts ("Prefs::GetInt("Cash")", "Time::deltaTime()") while tests still
// run every world in isolation.

#include <string>
#include <string_view>

#include "engine/core/DebugDraw.h"
#include "engine/core/Reflection.h"
#include "engine/platform/KeyCode.h"
#include "engine/core/World.h"

namespace ff {

struct Time {
    static float time() { return World::Current().time().time(); }
    static float deltaTime() { return World::Current().time().deltaTime(); }
    static float unscaledDeltaTime() { return World::Current().time().unscaledDeltaTime(); }
    static float unscaledTime() { return World::Current().time().unscaledTime(); }
    static float fixedDeltaTime() { return World::Current().time().fixedDeltaTime(); }
    static float fixedTime() { return World::Current().time().fixedTime(); }
    static float realtimeSinceStartup() { return World::Current().time().realtimeSinceStartup(); }
    static int frameCount() { return World::Current().time().frameCount(); }
    static float timeScale() { return World::Current().time().timeScale(); }
    // Does more than forward: when the world's time object returns false, the value is logged. The
    // caller gets no result to test.
    static void SetTimeScale(float scale);
};

// The getters take no fallback value, so code that must tell a missing key from a stored one has
// to ask HasKey.
struct Prefs {
    static int GetInt(std::string_view key) { return World::Current().prefs().GetInt(key); }
    static float GetFloat(std::string_view key) { return World::Current().prefs().GetFloat(key); }
    static bool HasKey(std::string_view key) { return World::Current().prefs().HasKey(key); }
    static void SetInt(std::string_view key, int value) { World::Current().prefs().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { World::Current().prefs().SetFloat(key, value); }
};

// The input layer's key codes as a data enum under the input layer's names ("W", "Escape"),
// so a scene field of type KeyCode is written and described by the key's name.
template <>
const EnumInfo& EnumInfoOf<KeyCode>();
// The initialiser matters for its call, which hands the key table to the type registry. Being
// inline, the variable is initialised once for the program, however many files include this
// header. The declaration of EnumInfoOf<KeyCode> must stay above it, since a specialisation has to
// be declared before its first use.
template <>
inline const bool kEnumListed<KeyCode> = TypeRegistry::Instance().ListEnum(EnumInfoOf<KeyCode>());

// Keys are typed, but mouse buttons are plain numbers and axes are names, so the compiler cannot
// catch a wrong button or a misspelt axis.
struct Input {
    static bool GetKey(KeyCode key) { return World::Current().input().GetKey(key); }
    static bool GetKeyDown(KeyCode key) { return World::Current().input().GetKeyDown(key); }
    static bool GetKeyUp(KeyCode key) { return World::Current().input().GetKeyUp(key); }
    static bool GetMouseButton(int button) { return World::Current().input().GetMouseButton(button); }
    static bool GetMouseButtonDown(int button) { return World::Current().input().GetMouseButtonDown(button); }
    static bool GetMouseButtonUp(int button) { return World::Current().input().GetMouseButtonUp(button); }
    static Vector3 mousePosition() { return World::Current().input().mousePosition(); }
    static float GetAxis(std::string_view name) { return World::Current().input().GetAxis(name); }
    static float GetAxisRaw(std::string_view name) { return World::Current().input().GetAxisRaw(name); }
    static bool anyKey() { return World::Current().input().anyKey(); }
    static bool anyKeyDown() { return World::Current().input().anyKeyDown(); }
    static bool cursorLocked() { return World::Current().input().cursorLocked(); }
    static void SetCursorLocked(bool locked) { World::Current().input().SetCursorLocked(locked); }
};

// The debug log the game's fixed diagnostic texts go to.
struct Debug {
    // Taking the text by value lets a temporary string be moved on to the log call instead of
    // copied here.
    static void Log(std::string message) { World::Current().log().Info(std::move(message)); }
    static void LogWarning(std::string message) { World::Current().log().Warning(std::move(message)); }
    static void LogError(std::string message) { World::Current().log().Error(std::move(message)); }
    // Seen only when the player is asked to draw debug lines.
    static void DrawLine(const Vector3& from, const Vector3& to, const Color& color = Color::white,
                         float duration = 0) {
        World::Current().GetSystem<DebugDraw>().AddLine(from, to, color, duration);
    }
    static void DrawRay(const Vector3& from, const Vector3& direction, const Color& color = Color::white,
                        float duration = 0) {
        // The direction's length counts, as it is not normalised: from (1, 0, 0) with direction
        // (0, 0, 5) the line ends at (1, 0, 5).
        DrawLine(from, from + direction, color, duration);
    }
};

struct App {
    static RuntimePlatform platform() { return World::Current().app().platform(); }
    static const std::string& identifier() { return World::Current().app().identifier(); }
    static NetworkReachability internetReachability() {
        return World::Current().app().internetReachability();
    }
    static bool OpenURL(std::string_view url) { return World::Current().app().OpenURL(url); }
    static void Quit() { World::Current().app().Quit(); }
    static void SetSleepTimeout(int value) { World::Current().app().SetSleepTimeout(value); }
    static void SetTargetFrameRate(int fps) { World::Current().app().SetTargetFrameRate(fps); }
    static void Vibrate() { World::Current().app().Vibrate(); }
};

struct Rand {
    // Argument types pick the overload: Range(0, 3) is the int form, whose upper end is exclusive,
    // and Range(0.0f, 3.0f) the float form. A mix such as Range(0, 1.5f) is ambiguous and does not
    // compile.
    static int Range(int min, int maxExclusive) { return World::Current().random().Range(min, maxExclusive); }
    static float Range(float min, float max) { return World::Current().random().Range(min, max); }
    static float value() { return World::Current().random().value(); }
    static Vector3 insideUnitSphere() { return World::Current().random().insideUnitSphere(); }
    static Vector2 insideUnitCircle() { return World::Current().random().insideUnitCircle(); }
};

struct Scenes {
    // Only files a request: activeSceneName() called right after it still gives the old scene's
    // name.
    static void LoadScene(const std::string& name) { World::Current().scenes().LoadScene(name); }
    static void LoadScene(int buildIndex) { World::Current().scenes().LoadScene(buildIndex); }
    // The reference points into the Scene object, so copy the name if it must outlive that scene,
    // for example across a load.
    static const std::string& activeSceneName() { return World::Current().activeScene().name(); }
    static int activeSceneBuildIndex() { return World::Current().activeScene().buildIndex(); }
};

}  // namespace ff
