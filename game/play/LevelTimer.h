#pragma once

#include <string>

namespace ff::game {

// The countdown of a level with a time limit. It counts and decides; what the countdown
// shows and the fail it causes belong to the level, which gives them as a Screen. The screen
// is called in the middle of a tick, in the order the steps run, so a step whose display is
// missing stops the tick where it always has.
class LevelTimer {
public:
    // Seconds left from which the alarm runs.
    static constexpr float kLowTime = 10;

    // The level's side of the countdown.
    class Screen {
    public:
        virtual void ShowPanel() = 0;                    // the first tick of the run
        virtual void Show(const std::string& text) = 0;  // the time left, "mm:ss:cc"
        virtual void TimeOut() = 0;                      // fail the level and stop the alarm
        virtual void LowTime() = 0;                      // start the alarm and its animation
        virtual void StopAlarm() = 0;

    protected:
        ~Screen() = default;
    };

    // One frame of play: counts `d` seconds of scaled frame time off `left` (so a pause, where
    // d is 0, holds it). A run that has `failed` or is `completed` does not time out (again);
    // a failed run given play back with no time left times out at its next tick (GiveTime).
    void Tick(float& left, float d, bool failed, bool completed, Screen& screen);

    // A run given play back after its time ran out (a rewarded continue) gets `seconds` of its
    // own, with the alarm ready to warn again.
    void GiveTime(float& left, float seconds);

    // The run ran out of time: the fail dialog shows the time-over title.
    [[nodiscard]] bool timeOver() const { return IsTimeOver_; }

private:
    float miliseconds_ = 0;  // a running counter of the display, not the true fraction
    bool IsTimeStart_ = false;
    bool IsTimeOver_ = false;
    bool IsTimeLess_ = false;
};

}  // namespace ff::game
