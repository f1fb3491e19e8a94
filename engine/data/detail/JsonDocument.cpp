/*
 * Reads and prints parsed JSON values: number conversions, key lookup and compact text. It works
 * on a flat layout in which an array points at count_ items and an object at count_ key and value
 * pairs, sorted by key. Find depends on that order to bisect, and Dump walks the same items,
 * passing floats to WriteFloat and strings and keys to WriteString.
 */
#include "engine/data/detail/JsonDocument.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ff::detail {

// ------------------------------------------------------------------------------ JsonValue

const JsonValue& JsonValue::Null() {
    static const JsonValue kNull{};
    return kNull;
}

long long JsonValue::asInt() const {
    switch (kind_) {
        case Kind::Integer:
            return i_;
        case Kind::Unsigned:
            return static_cast<long long>(u_);
        case Kind::Float:
            // Converting a double outside the long long range is undefined, so the limit sits just
            // under 2^63, about 9.22e18; larger values and NaN give 0. The fraction is dropped:
            // 2.9 becomes 2.
            return std::abs(d_) < 9e18 ? static_cast<long long>(d_) : 0;
        default:
            return 0;
    }
}

unsigned long long JsonValue::asUnsigned() const {
    switch (kind_) {
        case Kind::Integer:
            return static_cast<unsigned long long>(i_);
        case Kind::Unsigned:
            return u_;
        case Kind::Float:
            // The same guard for 2^64, about 1.84e19; a negative float gives 0 as well.
            return d_ >= 0 && d_ < 1.8e19 ? static_cast<unsigned long long>(d_) : 0;
        default:
            return 0;
    }
}

double JsonValue::asDouble() const {
    switch (kind_) {
        case Kind::Integer:
            return static_cast<double>(i_);
        case Kind::Unsigned:
            return static_cast<double>(u_);
        case Kind::Float:
            return d_;
        default:
            return 0;
    }
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    if (kind_ != Kind::Object) return nullptr;
    // Objects of a scene file have a handful of members; bisect only the large ones.
    if (count_ <= 8) {
        for (std::uint32_t i = 0; i < count_; ++i)
            if (items_[2 * i].text() == key) return &items_[2 * i + 1];
        return nullptr;
    }
    // Finds the first key not less than the wanted one. With 10 members and the key at index 7,
    // mid runs 5, 8, 7, 6, lo ends at 7 and the value is items_[15].
    std::size_t lo = 0;
    std::size_t hi = count_;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (items_[2 * mid].text() < key) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo < count_ && items_[2 * lo].text() == key ? &items_[2 * lo + 1] : nullptr;
}

namespace {

// Shortest digits that read back as the same double, written the way a JSON writer commonly
// does: plain decimals from 1e-4 up to 1e15 ("1.5", "100.0", "0.001"), an exponent outside
// ("1e+20", "2.5e-07").
void WriteFloat(std::string& out, double d) {
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    // signbit also catches negative zero, which d < 0 would miss; it is written as "-0.0".
    if (std::signbit(d)) {
        out += '-';
        d = -d;
    }
    if (d == 0) {
        out += "0.0";
        return;
    }
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
    const std::size_t e = sci.find('e');
    std::string digits;
    for (char ch : sci.substr(0, e))
        if (ch != '.') digits += ch;
    const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
    const int k = static_cast<int>(digits.size());
    const int n = exponent + 1;  // digits before the decimal point
    // For 100.0 the digits are "1" and n is 3, so two zeros are added; 1.5 has digits "15" and n =
    // 1 and is split after the first. 0.001 has n = -2, which puts two zeros after "0."; 1e15 has
    // n = 16 and takes the exponent form.
    if (k <= n && n <= 15) {
        out += digits;
        out.append(static_cast<std::size_t>(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= 15) {
        out += digits.substr(0, static_cast<std::size_t>(n));
        out += '.';
        out += digits.substr(static_cast<std::size_t>(n));
    } else if (-4 < n && n <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        char ex[16];
        std::snprintf(ex, sizeof ex, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += ex;
    }
}

void WriteString(std::string& out, std::string_view s) {
    out += '"';
    for (char ch : s) {
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Without the unsigned cast, bytes from 0x80 up would be negative where char is
                // signed and be escaped as control characters. With it, UTF-8 text passes through
                // unchanged.
                if (static_cast<unsigned char>(ch) < 0x20) {
                    char esc[8];
                    std::snprintf(esc, sizeof esc, "\\u%04x",
                                  static_cast<unsigned>(static_cast<unsigned char>(ch)));
                    out += esc;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

}  // namespace

std::string JsonValue::Dump(std::size_t limit) const {
    std::string out;
    // Without recursion: a frame is a container and the next of its items to write.
    struct Frame {
        const JsonValue* value;
        std::uint32_t next;
    };
    std::vector<Frame> frames;
    // The value to write in this round, or null to go on with the innermost open container.
    const JsonValue* v = this;
    while (true) {
        if (v != nullptr) {
            switch (v->kind_) {
                case Kind::Null:
                    out += "null";
                    break;
                case Kind::Bool:
                    out += v->u_ != 0 ? "true" : "false";
                    break;
                case Kind::Integer:
                    out += std::to_string(v->i_);
                    break;
                case Kind::Unsigned:
                    out += std::to_string(v->u_);
                    break;
                case Kind::Float:
                    WriteFloat(out, v->d_);
                    break;
                case Kind::String:
                    WriteString(out, v->text());
                    break;
                case Kind::Array:
                    out += '[';
                    frames.push_back(Frame{v, 0});
                    break;
                case Kind::Object:
                    out += '{';
                    frames.push_back(Frame{v, 0});
                    break;
            }
            v = nullptr;
        }
        // Checked once a round, so out may run past the limit by a whole long string before it is
        // cut. The cut goes by bytes and can drop closing quotes and brackets.
        if (out.size() > limit) {
            out.resize(limit);
            return out;
        }
        if (frames.empty()) return out;
        Frame& top = frames.back();
        const bool object = top.value->kind_ == Kind::Object;
        if (top.next == top.value->count_) {
            out += object ? '}' : ']';
            frames.pop_back();
            continue;
        }
        if (top.next > 0) out += ',';
        if (object) {
            WriteString(out, top.value->items_[2 * top.next].text());
            out += ':';
            v = &top.value->items_[2 * top.next + 1];
        } else {
            v = &top.value->items_[top.next];
        }
        // Advanced before the child is written, so the parent resumes at the following item once
        // the child's frame is popped. The reference top ends with this round, since the next
        // push_back may move the frames.
        ++top.next;
    }
}

}  // namespace ff::detail
