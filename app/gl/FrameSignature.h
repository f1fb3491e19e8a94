#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace ff::app {

// A 64-bit digest of what a frame would draw, fed in drawing order. Two frames with the same
// digest show the same picture, so the second need not be drawn.
class FrameSignature {
public:
    void AddBytes(const void* data, std::size_t size);
    // Values of plain types, byte for byte.
    template <class... T>
    requires(std::is_trivially_copyable_v<T>&&...) void Add(const T&... values) {
        (AddBytes(&values, sizeof values), ...);
    }
    void AddText(std::string_view text) {
        Add(text.size());
        AddBytes(text.data(), text.size());
    }
    [[nodiscard]] uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace ff::app
