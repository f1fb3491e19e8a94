#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "addons/haptics/HapticEvent.h"
#include "engine/core/WorldSystem.h"

namespace ff {

class World;

// A world's haptics. Headless it only records what played, stamped with the clocks, so tests
// can assert on it; the player adds an output that drives the device.
class HapticsSystem : public WorldSystem {
public:
    static constexpr SystemOrder kOrder{kPhaseNone, 860, "haptics"};  // see World.h
    using Output = std::function<void(const HapticEvent&)>;
    // The record keeps the latest this many; `total` counts them all.
    static constexpr std::size_t kKept = 1024;

    explicit HapticsSystem(World& world) : world_(world) {}

    // Amplitude and frequency outside 0..1 are clamped (with a warning); a value that is not
    // a number skips the pulse (with an error).
    void Emphasis(float amplitude, float frequency);
    // Also counted by the application's own vibration record.
    void Vibrate();

    [[nodiscard]] const std::vector<HapticEvent>& events() const { return events_; }
    [[nodiscard]] int Count(HapticKind kind) const;
    [[nodiscard]] long total() const { return total_; }
    void Clear();

    void SetOutput(Output output) { output_ = std::move(output); }

private:
    void Record(HapticKind kind, float amplitude, float frequency);

    World& world_;
    std::vector<HapticEvent> events_;
    long total_ = 0;
    Output output_;
};

}  // namespace ff
