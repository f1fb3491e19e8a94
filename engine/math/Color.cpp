/*
 * Blends colours and parses HTML hex notation. ParseHtml reads two digits per channel through
 * HexByte, where a negative value marks a bad digit.
 */
#include "engine/math/Color.h"

#include "engine/math/MathUtil.h"

namespace ff {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two hex digits starting at pos as 0..1, or a negative value if either is not a hex digit.
float HexByte(std::string_view s, std::size_t pos) {
    const int hi = HexDigit(s[pos]);
    const int lo = HexDigit(s[pos + 1]);
    if (hi < 0 || lo < 0) return -1.0f;
    return static_cast<float>(hi * 16 + lo) / 255.0f;
}

}  // namespace

Color Color::Lerp(const Color& from, const Color& to, float t) {
    return LerpUnclamped(from, to, math::Clamp01(t));
}

bool Color::ParseHtml(std::string_view text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    Color c;
    float* channels[4] = {&c.r, &c.g, &c.b, &c.a};
    // Seven characters give 3 channels and leave alpha at its default of 1; nine give 4. "#FF8000"
    // becomes r = 1, g = 128/255 (about 0.502), b = 0.
    const std::size_t count = (text.size() - 1) / 2;
    for (std::size_t i = 0; i < count; ++i) {
        const float v = HexByte(text, 1 + i * 2);
        if (v < 0.0f) return false;
        *channels[i] = v;
    }
    // Written only after every channel has parsed, so a failure halfway leaves the caller's colour
    // alone.
    out = c;
    return true;
}

}  // namespace ff
