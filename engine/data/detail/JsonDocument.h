#pragma once

// Private to engine/data: the parsed form of a data file. One file becomes two blocks of
// memory, its values and its long strings, instead of a node per value and per key, which a
// large file paid for in allocations and cache misses on every walk through it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/detail/LoadMemory.h"

namespace ff::detail {

class JsonDocument;

// One value of a document; it lives as long as its document. An object's members are kept
// in the order of their keys (the order the loader checks and reports them in), so a key is
// found by bisection however large the object.
class JsonValue {
public:
    enum class Kind : std::uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    struct Member {
        std::string_view key;
        const JsonValue& value;
    };
    class MemberIterator {
    public:
        explicit MemberIterator(const JsonValue* at) : at_(at) {}
        Member operator*() const { return Member{at_[0].text(), at_[1]}; }
        MemberIterator& operator++() {
            at_ += 2;
            return *this;
        }
        bool operator!=(const MemberIterator& other) const { return at_ != other.at_; }

    private:
        const JsonValue* at_;
    };
    struct Members {
        const JsonValue* first;
        const JsonValue* last;
        [[nodiscard]] MemberIterator begin() const { return MemberIterator(first); }
        [[nodiscard]] MemberIterator end() const { return MemberIterator(last); }
    };

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] bool isNull() const { return kind_ == Kind::Null; }
    [[nodiscard]] bool isBool() const { return kind_ == Kind::Bool; }
    [[nodiscard]] bool isString() const { return kind_ == Kind::String; }
    [[nodiscard]] bool isArray() const { return kind_ == Kind::Array; }
    [[nodiscard]] bool isObject() const { return kind_ == Kind::Object; }
    // Integers are written without a fraction or exponent and fit 64 bits; a non-negative
    // one is unsigned, and any other number is a float.
    [[nodiscard]] bool isNumber() const {
        return kind_ == Kind::Integer || kind_ == Kind::Unsigned || kind_ == Kind::Float;
    }
    [[nodiscard]] bool isInteger() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned; }
    [[nodiscard]] bool isUnsigned() const { return kind_ == Kind::Unsigned; }
    [[nodiscard]] bool isFloat() const { return kind_ == Kind::Float; }

    // The value as that type; 0/false/"" for a value of another kind.
    [[nodiscard]] bool asBool() const { return kind_ == Kind::Bool && u_ != 0; }
    [[nodiscard]] long long asInt() const;
    [[nodiscard]] unsigned long long asUnsigned() const;
    [[nodiscard]] double asDouble() const;
    [[nodiscard]] std::string_view text() const {
        if (kind_ != Kind::String) return {};
        return inline_ ? std::string_view(reinterpret_cast<const char*>(&u_), count_)
                       : std::string_view(chars_, count_);
    }
    [[nodiscard]] std::string asString() const { return std::string(text()); }

    // Elements of an array, members of an object; 0 for any other value.
    [[nodiscard]] std::size_t size() const {
        return kind_ == Kind::Array || kind_ == Kind::Object ? count_ : 0;
    }
    // An array's element (the caller keeps `i` below size()).
    [[nodiscard]] const JsonValue& operator[](std::size_t i) const { return items_[i]; }
    [[nodiscard]] const JsonValue* begin() const { return kind_ == Kind::Array ? items_ : nullptr; }
    [[nodiscard]] const JsonValue* end() const { return kind_ == Kind::Array ? items_ + count_ : nullptr; }
    // An object's member by key; nullptr when there is none or this is no object.
    [[nodiscard]] const JsonValue* Find(std::string_view key) const;
    [[nodiscard]] bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // An object's members in key order; none for any other value.
    [[nodiscard]] Members members() const {
        const JsonValue* first = kind_ == Kind::Object ? items_ : nullptr;
        return Members{first, first != nullptr ? first + 2 * count_ : nullptr};
    }

    // The value as compact JSON text (keys in key order). With `limit`, the text stops after
    // that many characters.
    [[nodiscard]] std::string Dump(std::size_t limit = std::string::npos) const;

    // The null value, for a member that is not there.
    static const JsonValue& Null();

private:
    friend class JsonDocument;
    friend class JsonParser;

    Kind kind_ = Kind::Null;
    bool inline_ = false;      // a short string's bytes are in the value itself
    std::uint32_t count_ = 0;  // elements, members, or the string's length
    union {
        std::uint64_t u_ = 0;
        std::int64_t i_;
        double d_;
        const JsonValue* items_;  // an object's are key, value, key, value, ...
        const char* chars_;
    };
};

// A parsed file: owns the values and the strings.
class JsonDocument {
public:
    JsonDocument() = default;
    JsonDocument(JsonDocument&&) noexcept = default;
    JsonDocument& operator=(JsonDocument&&) noexcept = default;
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    [[nodiscard]] const JsonValue& root() const {
        return values_.empty() ? JsonValue::Null() : values_.back();
    }

    // What went wrong when a text does not parse: the byte at which it stopped (0-based; the
    // text's size for an early end) and why.
    struct Problem {
        enum class What { Syntax, TooDeep, Duplicates, TooLarge } what = What::Syntax;
        std::size_t at = 0;
        std::string reason;
        std::vector<std::string> duplicates;  // keys written twice in one object, in text order
    };
    // Values nest at most `maxDepth` arrays and objects deep.
    static std::optional<JsonDocument> Parse(std::string_view text, std::size_t maxDepth, Problem& problem);

private:
    friend class JsonParser;
    LoadBuffer<char> chars_;        // the strings too long to keep in their values, escapes decoded
    LoadBuffer<JsonValue> values_;  // every container's items together; the root last
};

}  // namespace ff::detail
