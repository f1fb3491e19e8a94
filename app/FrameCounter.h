#pragma once

#include <string>

namespace ff::app {

// Counts the frames of the windowed loop as they went: drawn and presented, or skipped because
// the picture would not have changed (the window keeps showing the last one). The --fps corner
// shows the drawn rate, and the skipped one when there is any, so a still screen is never
// reported as drawing frames it did not draw.
class FrameCounter {
public:
    static constexpr double kWindow = 0.5;  // seconds between two readings

    explicit FrameCounter(double now) : since_(now) {}

    // One frame of the loop.
    void Count(bool drawn);
    // Starts a new reading, as after a pause: the time away is not a slow frame.
    void Restart(double now);
    // True when a reading is due at `now`; text() then holds it and a new one begins.
    bool Read(double now);
    // "60 fps", or "12 fps, 48 skipped" (both per second) when still frames were skipped.
    [[nodiscard]] const std::string& text() const { return text_; }

    // Over the whole run.
    [[nodiscard]] long drawnTotal() const { return drawnTotal_; }
    [[nodiscard]] long skippedTotal() const { return skippedTotal_; }

private:
    double since_;
    long drawn_ = 0;
    long skipped_ = 0;
    long drawnTotal_ = 0;
    long skippedTotal_ = 0;
    std::string text_;
};

}  // namespace ff::app
