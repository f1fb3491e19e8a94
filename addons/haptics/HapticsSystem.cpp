/*
 * Turns haptic requests into stamped events, keeps a bounded record and hands each event to the
 * output if one is set. Emphasis checks its input and Vibrate also triggers the application's
 * vibration; both end in Record.
 */
#include "addons/haptics/HapticsSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/World.h"

namespace ff {

void HapticsSystem::Emphasis(float amplitude, float frequency) {
    // This must come before the range test: NaN compares false with both bounds and would pass as
    // valid.
    if (!std::isfinite(amplitude) || !std::isfinite(frequency)) {
        world_.log().Error("haptic pulse skipped: amplitude and frequency must be numbers in 0..1");
        return;
    }
    if (amplitude < 0 || amplitude > 1 || frequency < 0 || frequency > 1) {
        world_.log().Warning("haptic pulse amplitude " + std::to_string(amplitude) + ", frequency " +
                             std::to_string(frequency) + " clamped to 0..1");
        // For example, 1.4 and -0.2 are played as 1 and 0.
        amplitude = std::clamp(amplitude, 0.0f, 1.0f);
        frequency = std::clamp(frequency, 0.0f, 1.0f);
    }
    Record(HapticKind::Emphasis, amplitude, frequency);
}

void HapticsSystem::Vibrate() {
    world_.app().Vibrate();
    Record(HapticKind::Vibration, 1, 0);
}

// Counts within the kept record, so dropped events are missing here though total_ includes them.
int HapticsSystem::Count(HapticKind kind) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                          [kind](const HapticEvent& e) { return e.kind == kind; }));
}

void HapticsSystem::Clear() {
    events_.clear();
    total_ = 0;
}

void HapticsSystem::Record(HapticKind kind, float amplitude, float frequency) {
    const TimeState& time = world_.time();
    HapticEvent e{kind, amplitude, frequency, time.time(), time.realtimeSinceStartup(), time.frameCount()};
    // A long headless run keeps the recent past only; dropping half at a time keeps it cheap.
    if (events_.size() >= kKept) events_.erase(events_.begin(), events_.begin() + kKept / 2);
    // Stored before the output runs, so a failing output still leaves its event. From empty, the
    // 1025th event drops the oldest 512 and leaves 513 kept, with total_ at 1025.
    events_.push_back(e);
    ++total_;
    if (!output_) return;
    // A copy runs: the output may replace itself while it plays.
    Output output = output_;
    try {
        output(e);
    } catch (const std::exception& ex) {
        world_.log().Error(std::string("haptic output failed: ") + ex.what());
    } catch (...) {
        world_.log().Error("haptic output failed: unknown exception");
    }
}

}  // namespace ff
