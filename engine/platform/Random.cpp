#include "engine/platform/Random.h"

#include <cmath>

namespace ff {
namespace {

constexpr std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// splitmix64 spreads any seed, including 0, over the whole state.
std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// 24 random bits fill a float's mantissa exactly.
constexpr float kMaxValueBits = 16777215.0f;  // 2^24 - 1

}  // namespace

void Random::Seed(std::uint64_t seed) {
    const std::uint64_t a = SplitMix64(seed);
    const std::uint64_t b = SplitMix64(seed);
    state_ = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
              static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;  // all-zero never leaves zero
}

std::uint32_t Random::NextUInt() {
    const std::uint32_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 11);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Unbiased bounded integer by multiply-and-reject; the span always fits in 32 bits.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(min + static_cast<std::int64_t>(m >> 32));
}

float Random::value() {
    return static_cast<float>(NextUInt() >> 8) / kMaxValueBits;
}

float Random::Range(float min, float max) {
    const float t = value();
    if (min == max) return min;
    if (t == 1.0f) return max;
    const float span = max - min;
    // Spans too wide for a float (e.g. -FLT_MAX..FLT_MAX) blend the ends instead.
    float r = std::isfinite(span) ? min + span * t : min * (1.0f - t) + max * t;
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    if (r < lo) r = lo;
    if (r > hi) r = hi;
    return r;
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        const Vector3 p{value() * 2.0f - 1.0f, value() * 2.0f - 1.0f, value() * 2.0f - 1.0f};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const Vector2 p{value() * 2.0f - 1.0f, value() * 2.0f - 1.0f};
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    // A uniform point in the ball, pushed out to the surface; points near the centre would
    // amplify rounding, so they are drawn again.
    for (;;) {
        const Vector3 p = insideUnitSphere();
        const float sq = p.x * p.x + p.y * p.y + p.z * p.z;
        if (sq < 1e-4f) continue;
        const float length = std::sqrt(sq);
        return {p.x / length, p.y / length, p.z / length};
    }
}

}  // namespace ff
