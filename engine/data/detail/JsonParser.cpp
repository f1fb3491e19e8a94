// The reader of data files: text to a JsonDocument, without recursion, checking as it goes.
#include "engine/data/detail/JsonDocument.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace ff::detail {

// Where a syntax error stops in a key, and the context that keeps a string as a key.
constexpr const char* kKey = "object key";

class JsonParser {
public:
    using Problem = JsonDocument::Problem;

    JsonParser(std::string_view text, std::size_t maxDepth, Problem& problem)
        : text_(text), maxDepth_(maxDepth), problem_(problem) {}

    std::optional<JsonDocument> Run() {
        if (text_.size() >= std::numeric_limits<std::uint32_t>::max()) {
            problem_.what = Problem::What::TooLarge;
            problem_.reason = "the file is too large";
            return std::nullopt;
        }
        // Past a few million values (far more than the object limit lets a scene have) the
        // block grows as it fills instead, so a huge text never asks for a huge block at once.
        constexpr std::size_t kMostReserved = std::size_t{1} << 23;
        const std::size_t most = MostValues(text_);
        doc_.values_.reserve(std::min(most, kMostReserved));
        // Decoded strings are never longer than their text. With both blocks made at their
        // largest, neither moves, and places are pointers from the start (no pass at the end
        // through every value, which in a large file is tens of megabytes).
        if (most <= kMostReserved) {
            doc_.chars_.reserve(text_.size());
            fixed_ = true;
        }
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
        if (!ParseAll()) return std::nullopt;
        if (!duplicates_.empty()) {
            std::stable_sort(duplicates_.begin(), duplicates_.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            problem_.what = Problem::What::Duplicates;
            for (auto& d : duplicates_)
                problem_.duplicates.push_back(std::move(d.second));
            return std::nullopt;
        }
        Finish();
        return std::move(doc_);
    }

private:
    // Every value but the root follows one of these characters (a key its '{' or ',', a
    // member's value its ':'), so the document's values fit in that many: it is made once at
    // its size and never copied while it grows, and what it does not use is never touched.
    static std::size_t MostValues(std::string_view text) {
        std::size_t n = 1;
        for (const char ch : text)
            n += static_cast<std::size_t>(ch == ',') + static_cast<std::size_t>(ch == ':') +
                 static_cast<std::size_t>(ch == '[') + static_cast<std::size_t>(ch == '{');
        return n;
    }

    struct Open {
        bool object;
        std::size_t start;  // its first item on the stack
    };

    bool ParseAll() {
        bool wantValue = true;
        while (true) {
            SkipSpace();
            if (wantValue) {
                const Read r = Value();
                if (r == Read::Failed) return false;
                wantValue = r == Read::Opened;
                continue;
            }
            if (open_.empty()) {
                if (pos_ < text_.size()) return Fail("value", "expected the end of the text");
                if (!closedRoot_) root_ = stack_.back();
                return true;
            }
            const bool object = open_.back().object;
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                if (object && !Key()) return false;
                wantValue = true;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == (object ? '}' : ']')) {
                ++pos_;
                Close();
                continue;
            }
            return Fail(object ? "object" : "array", object ? "expected ',' or '}'" : "expected ',' or ']'");
        }
    }

    enum class Read { Failed, Done, Opened };

    // One value; or the opening of a container, with the first key of an object, after
    // which the loop reads the first item.
    Read Value() {
        if (pos_ >= text_.size()) return Failed("value", "expected a value");
        const char ch = text_[pos_];
        switch (ch) {
            case '{':
            case '[': {
                if (open_.size() >= maxDepth_) {
                    problem_.what = Problem::What::TooDeep;
                    problem_.at = pos_;
                    return Read::Failed;
                }
                ++pos_;
                const bool object = ch == '{';
                open_.push_back(Open{object, stack_.size()});
                SkipSpace();
                if (pos_ < text_.size() && text_[pos_] == (object ? '}' : ']')) {
                    ++pos_;
                    Close();
                    return Read::Done;
                }
                if (object && !Key()) return Read::Failed;
                return Read::Opened;
            }
            case '"': {
                JsonValue v;
                if (!String(v, "value")) return Read::Failed;
                stack_.push_back(v);
                return Read::Done;
            }
            case 't':
                return Done(Literal("true", JsonValue::Kind::Bool, 1));
            case 'f':
                return Done(Literal("false", JsonValue::Kind::Bool, 0));
            case 'n':
                return Done(Literal("null", JsonValue::Kind::Null, 0));
            default:
                if (ch == '-' || (ch >= '0' && ch <= '9')) return Done(Number());
                return Failed("value", "expected a value");
        }
    }
    static Read Done(bool ok) { return ok ? Read::Done : Read::Failed; }
    Read Failed(const char* context, const std::string& detail) {
        Fail(context, detail);
        return Read::Failed;
    }

    // An object's key and its colon.
    bool Key() {
        SkipSpace();
        if (pos_ >= text_.size() || text_[pos_] != '"') return Fail(kKey, "expected a string (the key)");
        const std::size_t at = pos_;
        JsonValue key;
        if (!String(key, kKey)) return false;
        stack_.push_back(key);
        keyPlaces_.push_back(at);
        SkipSpace();
        if (pos_ >= text_.size() || text_[pos_] != ':') return Fail("object separator", "expected ':'");
        ++pos_;
        SkipSpace();
        return true;
    }

    bool Literal(std::string_view word, JsonValue::Kind kind, std::uint64_t bits) {
        for (char expected : word) {
            if (pos_ >= text_.size() || text_[pos_] != expected) return Fail("value", "invalid literal");
            ++pos_;
        }
        JsonValue v;
        v.kind_ = kind;
        v.u_ = bits;
        stack_.push_back(v);
        return true;
    }

    static bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

    bool Number() {
        const std::size_t start = pos_;
        const bool negative = text_[pos_] == '-';
        if (negative) ++pos_;
        if (pos_ >= text_.size() || !IsDigit(text_[pos_]))
            return Fail("value", "invalid number: expected a digit");
        bool integer = true;
        bool overflow = false;
        std::uint64_t magnitude = 0;
        if (text_[pos_] == '0') {
            ++pos_;
        } else {
            for (; pos_ < text_.size() && IsDigit(text_[pos_]); ++pos_) {
                const auto digit = static_cast<std::uint64_t>(text_[pos_] - '0');
                if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) overflow = true;
                magnitude = magnitude * 10 + digit;
            }
        }
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            integer = false;
            if (pos_ >= text_.size() || !IsDigit(text_[pos_]))
                return Fail("value", "invalid number: expected a digit after '.'");
            while (pos_ < text_.size() && IsDigit(text_[pos_]))
                ++pos_;
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            integer = false;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (pos_ >= text_.size() || !IsDigit(text_[pos_]))
                return Fail("value", "invalid number: expected a digit in the exponent");
            while (pos_ < text_.size() && IsDigit(text_[pos_]))
                ++pos_;
        }
        JsonValue v;
        constexpr std::uint64_t kLowest = std::uint64_t{1} << 63;  // the magnitude of INT64_MIN
        if (integer && !overflow && !negative) {
            v.kind_ = JsonValue::Kind::Unsigned;
            v.u_ = magnitude;
        } else if (integer && !overflow && magnitude <= kLowest) {
            v.kind_ = JsonValue::Kind::Integer;
            v.i_ = magnitude == kLowest ? std::numeric_limits<std::int64_t>::min()
                                        : -static_cast<std::int64_t>(magnitude);
        } else {
            // Integers too large for 64 bits are read as floats, like any other number.
            const std::string_view digits = text_.substr(start, pos_ - start);
            double d = 0;
            const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), d);
            if (r.ec == std::errc::result_out_of_range) {
                // Too small reads as (nearly) zero; too large for a double is an error.
                d = std::strtod(std::string(digits).c_str(), nullptr);
            }
            if (!std::isfinite(d)) {
                pos_ = start;
                return Fail("number overflow parsing '" + std::string(digits) +
                            "': it is too large for a number");
            }
            v.kind_ = JsonValue::Kind::Float;
            v.d_ = d;
        }
        stack_.push_back(v);
        return true;
    }

    // A string from its opening quote; `v` holds its place in the document's characters.
    bool String(JsonValue& v, const char* context) {
        ++pos_;
        const std::size_t start = pos_;
        // The plain stretch first: most strings have no escapes and stay in the text.
        while (pos_ < text_.size()) {
            const auto ch = static_cast<unsigned char>(text_[pos_]);
            if (ch == '"' || ch == '\\' || ch < 0x20 || ch >= 0x80) break;
            ++pos_;
        }
        if (pos_ < text_.size() && text_[pos_] == '"') {
            Keep(v, text_.substr(start, pos_ - start), context == kKey);
            ++pos_;
            return true;
        }
        std::string& out = scratch_;
        out.assign(text_.substr(start, pos_ - start));
        while (true) {
            if (pos_ >= text_.size()) return Fail(context, "invalid string: missing closing quote");
            const auto ch = static_cast<unsigned char>(text_[pos_]);
            if (ch == '"') break;
            if (ch < 0x20) {
                char what[96];
                std::snprintf(what, sizeof what, "invalid string: control character U+%04X must be escaped",
                              static_cast<unsigned>(ch));
                return Fail(context, what);
            }
            if (ch == '\\') {
                if (!Escape(out, context)) return false;
                continue;
            }
            if (ch >= 0x80) {
                const std::size_t length = Utf8Length();
                if (length == 0) return Fail(context, "invalid string: ill-formed UTF-8 byte");
                out.append(text_.substr(pos_, length));
                pos_ += length;
                continue;
            }
            out += static_cast<char>(ch);
            ++pos_;
        }
        Keep(v, out, context == kKey);
        ++pos_;
        return true;
    }

    // A string of up to eight bytes is kept in its value, so that reading a document (its
    // keys above all) seldom reaches into the string pool; a longer one goes to the pool,
    // where a key written again reuses its first copy.
    void Keep(JsonValue& v, std::string_view s, bool key) {
        v.kind_ = JsonValue::Kind::String;
        v.count_ = static_cast<std::uint32_t>(s.size());
        if (s.size() <= sizeof v.u_) {
            v.inline_ = true;
            std::memcpy(&v.u_, s.data(), s.size());
            return;
        }
        LoadBuffer<char>& pool = doc_.chars_;
        if (key) {
            std::uint32_t h = 2166136261u;
            for (char ch : s)
                h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
            Interned& seen = keys_[h % keys_.size()];
            if (seen.length == s.size() && std::memcmp(pool.data() + seen.offset, s.data(), s.size()) == 0) {
                Place(v, seen.offset);
                return;
            }
            seen = Interned{pool.size(), s.size()};
        }
        Room(pool, s.size());
        Place(v, pool.size());
        pool.append(s.data(), s.size());
    }

    // The length of the well-formed UTF-8 sequence at pos_, 0 when it is not one.
    [[nodiscard]] std::size_t Utf8Length() const {
        auto at = [&](std::size_t k) -> unsigned {
            return pos_ + k < text_.size() ? static_cast<unsigned char>(text_[pos_ + k]) : 0u;
        };
        auto tail = [](unsigned b) { return b >= 0x80 && b <= 0xBF; };
        const unsigned b0 = at(0);
        if (b0 >= 0xC2 && b0 <= 0xDF) return tail(at(1)) ? 2 : 0;
        if (b0 >= 0xE0 && b0 <= 0xEF) {
            const unsigned lo = b0 == 0xE0 ? 0xA0 : 0x80;
            const unsigned hi = b0 == 0xED ? 0x9F : 0xBF;
            return at(1) >= lo && at(1) <= hi && tail(at(2)) ? 3 : 0;
        }
        if (b0 >= 0xF0 && b0 <= 0xF4) {
            const unsigned lo = b0 == 0xF0 ? 0x90 : 0x80;
            const unsigned hi = b0 == 0xF4 ? 0x8F : 0xBF;
            return at(1) >= lo && at(1) <= hi && tail(at(2)) && tail(at(3)) ? 4 : 0;
        }
        return 0;
    }

    // Four hex digits after "\u" at pos_; -1 when they are not there.
    long Hex4() {
        if (pos_ + 4 > text_.size()) return -1;
        long n = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char ch = text_[pos_ + k];
            int d = 0;
            if (ch >= '0' && ch <= '9') {
                d = ch - '0';
            } else if (ch >= 'a' && ch <= 'f') {
                d = ch - 'a' + 10;
            } else if (ch >= 'A' && ch <= 'F') {
                d = ch - 'A' + 10;
            } else {
                pos_ += k;
                return -1;
            }
            n = n * 16 + d;
        }
        pos_ += 4;
        return n;
    }

    bool Escape(std::string& out, const char* context) {
        ++pos_;  // the backslash
        if (pos_ >= text_.size()) return Fail(context, "invalid string: missing closing quote");
        const char ch = text_[pos_++];
        switch (ch) {
            case '"':
                out += '"';
                return true;
            case '\\':
                out += '\\';
                return true;
            case '/':
                out += '/';
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                --pos_;
                return Fail(context, "invalid string: forbidden character after backslash");
        }
        long code = Hex4();
        if (code < 0) return Fail(context, "invalid string: '\\u' must be followed by 4 hex digits");
        if (code >= 0xDC00 && code <= 0xDFFF)
            return Fail(context, "invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF");
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (text_.substr(pos_, 2) != "\\u")
                return Fail(context,
                            "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF");
            pos_ += 2;
            const long low = Hex4();
            if (low < 0) return Fail(context, "invalid string: '\\u' must be followed by 4 hex digits");
            if (low < 0xDC00 || low > 0xDFFF)
                return Fail(context,
                            "invalid string: surrogate U+D800..U+DBFF must be followed by U+DC00..U+DFFF");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, static_cast<std::uint32_t>(code));
        return true;
    }

    static void AppendUtf8(std::string& out, std::uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    void SkipSpace() {
        while (pos_ < text_.size()) {
            const char ch = text_[pos_];
            if (ch != ' ' && ch != '\n' && ch != '\r' && ch != '\t') return;
            ++pos_;
        }
    }

    [[nodiscard]] std::string_view KeyText(const JsonValue& key) const {
        if (key.inline_) return {reinterpret_cast<const char*>(&key.u_), key.count_};
        return {fixed_ ? key.chars_ : doc_.chars_.data() + key.u_, key.count_};
    }

    // The counts the fixed blocks were made at are upper bounds; should one ever fall short,
    // the file is refused rather than a block moved under the pointers into it.
    template <class T>
    void Room(const LoadBuffer<T>& block, std::size_t more) const {
        if (fixed_ && block.size() + more > block.capacity())
            throw std::length_error("the file's values outgrew their count");
    }

    // A long string's place in the pool: its pointer once the pool cannot move, else its offset.
    void Place(JsonValue& v, std::size_t offset) const {
        if (fixed_) {
            v.chars_ = doc_.chars_.data() + offset;
        } else {
            v.u_ = offset;
        }
    }

    // Moves the innermost container's items into the document and puts the container in
    // its place: in its parent's items, or as the root.
    void Close() {
        const Open open = open_.back();
        open_.pop_back();
        JsonValue container;
        container.kind_ = open.object ? JsonValue::Kind::Object : JsonValue::Kind::Array;
        if (fixed_) {
            container.items_ = doc_.values_.data() + doc_.values_.size();
        } else {
            container.u_ = doc_.values_.size();
        }
        const std::size_t items = stack_.size() - open.start;
        Room(doc_.values_, items + 1);  // and the root
        if (!open.object) {
            container.count_ = static_cast<std::uint32_t>(items);
            doc_.values_.append(stack_.data() + open.start, items);
        } else {
            const std::size_t n = items / 2;
            container.count_ = static_cast<std::uint32_t>(n);
            const std::size_t firstKey = keyPlaces_.size() - n;
            SortMembers(open.start, n, firstKey);
            keyPlaces_.resize(firstKey);
        }
        stack_.resize(open.start);
        if (open_.empty()) {
            root_ = container;
            closedRoot_ = true;
        } else {
            stack_.push_back(container);
        }
    }

    // An object's members go into the document in key order; a key written twice is noted
    // at the place of each later copy.
    void SortMembers(std::size_t start, std::size_t n, std::size_t firstKey) {
        order_.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            order_[i] = static_cast<std::uint32_t>(i);
        auto less = [&](std::uint32_t a, std::uint32_t b) {
            return KeyText(stack_[start + 2 * a]) < KeyText(stack_[start + 2 * b]);
        };
        if (n <= 16) {
            for (std::size_t i = 1; i < n; ++i)
                for (std::size_t k = i; k > 0 && less(order_[k], order_[k - 1]); --k)
                    std::swap(order_[k], order_[k - 1]);
        } else {
            std::stable_sort(order_.begin(), order_.end(), less);
        }
        for (std::size_t i = 0; i < n; ++i) {
            const JsonValue& key = stack_[start + 2 * order_[i]];
            if (i > 0 && KeyText(key) == KeyText(stack_[start + 2 * order_[i - 1]]))
                duplicates_.emplace_back(keyPlaces_[firstKey + order_[i]], std::string(KeyText(key)));
            doc_.values_.push_back(key);
            doc_.values_.push_back(stack_[start + 2 * order_[i] + 1]);
        }
    }

    // Places become pointers once nothing grows any more.
    void Finish() {
        doc_.values_.push_back(root_);
        if (fixed_) return;
        const char* chars = doc_.chars_.data();
        const JsonValue* values = doc_.values_.data();
        for (JsonValue& v : doc_.values_) {
            if (v.kind_ == JsonValue::Kind::String && !v.inline_) {
                v.chars_ = chars + v.u_;
            } else if (v.kind_ == JsonValue::Kind::Array || v.kind_ == JsonValue::Kind::Object) {
                v.items_ = values + v.u_;
            }
        }
    }

    bool Fail(const char* context, const std::string& detail) {
        return Fail(std::string("syntax error while parsing ") + context + " - " + Found() + "; " + detail);
    }
    bool Fail(std::string reason) {
        problem_.what = Problem::What::Syntax;
        problem_.at = pos_;
        problem_.reason = std::move(reason);
        return false;
    }

    // What stands at pos_, for messages.
    [[nodiscard]] std::string Found() const {
        if (pos_ >= text_.size()) return "unexpected end of input";
        const auto ch = static_cast<unsigned char>(text_[pos_]);
        if (ch < 0x20 || ch >= 0x7F) {
            char what[48];
            std::snprintf(what, sizeof what, "unexpected byte 0x%02X", ch);
            return what;
        }
        return std::string("unexpected '") + static_cast<char>(ch) + "'";
    }

    std::string_view text_;
    std::size_t maxDepth_;
    Problem& problem_;
    std::size_t pos_ = 0;
    JsonDocument doc_;
    JsonValue root_;
    bool closedRoot_ = false;
    bool fixed_ = false;            // the blocks never move: places are pointers as they are made
    std::vector<JsonValue> stack_;  // the items of the open containers, keys and values
    std::vector<Open> open_;
    std::vector<std::size_t> keyPlaces_;  // where each key on the stack starts in the text
    std::vector<std::uint32_t> order_;
    std::vector<std::pair<std::size_t, std::string>> duplicates_;
    std::string scratch_;
    // The long keys seen last, by a hash of their text: most files repeat a few keys.
    struct Interned {
        std::size_t offset = 0;
        std::size_t length = 0;
    };
    std::array<Interned, 64> keys_{};
};

std::optional<JsonDocument> JsonDocument::Parse(std::string_view text, std::size_t maxDepth,
                                                Problem& problem) {
    JsonParser parser(text, maxDepth, problem);
    return parser.Run();
}

}  // namespace ff::detail
