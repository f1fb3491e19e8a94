/*
 * Translates between key codes and names through one table built from FF_KEY_CODES, in which a
 * code's integer value is its index.
 */
#include "engine/platform/KeyCode.h"

#include <array>

namespace ff {
namespace {

constexpr std::array<const char*, kKeyCodeCount> kNames = {
#define FF_KEY_NAME(name) #name,
    FF_KEY_CODES(FF_KEY_NAME)
#undef FF_KEY_NAME
};

constexpr char Lower(char c) {
    // Plain ASCII arithmetic, so the locale has no effect.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

}  // namespace

const char* KeyCodeName(KeyCode key) {
    const int index = static_cast<int>(key);
    // Count is out of range too and gives "None".
    if (index < 0 || index >= kKeyCodeCount) return kNames[0];
    return kNames[static_cast<std::size_t>(index)];
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // Starts at 0, so "none" yields KeyCode::None rather than nullopt.
    for (int i = 0; i < kKeyCodeCount; ++i) {
        if (EqualsNoCase(name, kNames[static_cast<std::size_t>(i)])) return static_cast<KeyCode>(i);
    }
    return std::nullopt;
}

}  // namespace ff
