#include "app/gl/FrameSignature.h"

#include <cstring>

namespace ff::app {

// Eight bytes at a time with a multiply-xorshift mix: a frame feeds tens of kilobytes.
void FrameSignature::AddBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    auto mix = [this](uint64_t word) {
        hash_ ^= word + 0x9e3779b97f4a7c15ull + (hash_ << 6) + (hash_ >> 2);
        hash_ *= 0xff51afd7ed558ccdull;
        hash_ ^= hash_ >> 33;
    };
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + i, 8);
        mix(word);
    }
    if (i < size) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + i, size - i);
        mix(word ^ (static_cast<uint64_t>(size - i) << 56));
    }
}

}  // namespace ff::app
