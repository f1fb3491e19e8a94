/*
 * Copies text byte by byte, escaping control bytes; the limit counts input bytes, so the result
 * can be longer than maxLength.
 */
#include "engine/platform/LogText.h"

#include <cstdio>

namespace ff {

std::string LogText(std::string_view text, std::size_t maxLength) {
    std::string out;
    out.reserve(text.size() < maxLength ? text.size() : maxLength);
    for (const char c : text.substr(0, maxLength)) {
        // Where char is signed, bytes from 0x80 up would otherwise compare below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", byte);
            out += buf;
        } else {
            out += c;
        }
    }
    if (text.size() > maxLength) out += "...";
    return out;
}

}  // namespace ff
