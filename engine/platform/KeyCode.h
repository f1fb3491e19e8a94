#pragma once

#include <optional>
#include <string_view>

namespace ff {

// Every key the engine knows, listed once so the enum and its names can't drift apart.
// clang-format off
#define FF_KEY_CODES(X)                                                                            \
    X(None)                                                                                        \
    X(Backspace) X(Tab) X(Return) X(Escape) X(Space) X(Delete) X(Insert) X(Home) X(End)            \
    X(PageUp) X(PageDown) X(UpArrow) X(DownArrow) X(LeftArrow) X(RightArrow)                       \
    X(LeftShift) X(RightShift) X(LeftControl) X(RightControl) X(LeftAlt) X(RightAlt)               \
    X(Comma) X(Period) X(Minus) X(Equals) X(Slash) X(Backslash) X(Semicolon) X(Quote)             \
    X(LeftBracket) X(RightBracket) X(BackQuote)                                                    \
    X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q) X(R)     \
    X(S) X(T) X(U) X(V) X(W) X(X) X(Y) X(Z)                                                        \
    X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4)                                              \
    X(Alpha5) X(Alpha6) X(Alpha7) X(Alpha8) X(Alpha9)                                              \
    X(Keypad0) X(Keypad1) X(Keypad2) X(Keypad3) X(Keypad4)                                         \
    X(Keypad5) X(Keypad6) X(Keypad7) X(Keypad8) X(Keypad9) X(KeypadEnter)                         \
    X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10) X(F11) X(F12)                     \
    X(Mouse0) X(Mouse1) X(Mouse2) X(Mouse3) X(Mouse4) X(Mouse5) X(Mouse6)

enum class KeyCode {
#define FF_KEY_ENUM(name) name,
    FF_KEY_CODES(FF_KEY_ENUM)
#undef FF_KEY_ENUM
    Count  // not a key: the number of codes
};
// clang-format on

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);
inline constexpr int kMouseButtonCount = 7;

// "Escape", "A", "Alpha1", "Mouse0"...; "None" for values outside the enum.
const char* KeyCodeName(KeyCode key);
// The inverse of KeyCodeName, ignoring ASCII case; nullopt for unknown names.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace ff
