/*
 * Counts the time left down and reports to the Screen in a fixed order: panel, text, time-out,
 * then alarm.
 */
#include "game/play/LevelTimer.h"

#include <algorithm>
#include <cmath>

#include "game/play/TimerText.h"

namespace ff::game {

void LevelTimer::Tick(float& left, float d, bool failed, bool completed, Screen& screen) {
    if (!IsTimeStart_) {
        screen.ShowPanel();
        IsTimeStart_ = true;
    }
    if (left > 0) {
        left -= d;
        // The last step usually overshoots zero: shown as is, it would read "-01:59".
        const float shown = std::max(left, 0.0f);
        // 125.5 seconds left gives 2 minutes and 5 seconds.
        const float minutes = std::floor(shown / 60);
        const float seconds = std::floor(shown - minutes * 60);
        miliseconds_ += d * 100;
        screen.Show(TimerText(minutes, seconds, miliseconds_));
        if (miliseconds_ > 90) miliseconds_ = 0;
    }
    // Checked after the subtraction, so the tick that reaches zero also times out.
    if (left <= 0 && !failed && !completed) {
        miliseconds_ = 0;
        IsTimeOver_ = true;
        screen.TimeOut();
    }
    // IsTimeLess_ lets the alarm start once, until GiveTime clears it.
    if (left <= kLowTime && !IsTimeLess_ && !completed) {
        screen.LowTime();
        IsTimeLess_ = true;
    } else if (left > kLowTime) {
        screen.StopAlarm();
    }
    if (completed) screen.StopAlarm();
}

void LevelTimer::GiveTime(float& left, float seconds) {
    left = seconds;
    IsTimeOver_ = false;
    IsTimeLess_ = false;
}

}  // namespace ff::game
