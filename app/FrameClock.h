#pragma once

namespace ff::app {

// Turns a steady clock (seconds) into frame lengths for the world: time spent paused (window
// minimised or out of focus) is left out, and one long frame is cut to kMaxFrame so that a
// stall (a debugger stop, a slow disk) does not throw the game forward.
class FrameClock {
public:
    static constexpr double kMaxFrame = 0.1;

    explicit FrameClock(double now) : last_(now) {}

    // The length of the frame that ends now. While paused, 0.
    [[nodiscard]] double Tick(double now);
    void Pause(double now);
    void Resume(double now);
    [[nodiscard]] bool paused() const { return paused_; }

private:
    double last_;
    double pausedAt_ = 0;
    double pausedFor_ = 0;  // paused time since the last tick
    bool paused_ = false;
};

}  // namespace ff::app
