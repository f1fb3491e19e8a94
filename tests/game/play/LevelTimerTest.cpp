#include <gtest/gtest.h>

#include <string>

#include "game/play/LevelTimer.h"

namespace ff::game {
namespace {

// Writes down what the countdown asks of the level, in order.
struct RecordingScreen final : LevelTimer::Screen {
    std::string calls;
    void Add(const std::string& call) { calls += (calls.empty() ? "" : "; ") + call; }
    void ShowPanel() override { Add("panel"); }
    void Show(const std::string& text) override { Add(text); }
    void TimeOut() override { Add("timeout"); }
    void LowTime() override { Add("low"); }
    void StopAlarm() override { Add("alarm off"); }
};

std::string Tick(LevelTimer& timer, float& left, float d, bool failed = false, bool completed = false) {
    RecordingScreen screen;
    timer.Tick(left, d, failed, completed, screen);
    return screen.calls;
}

struct FirstTickCase {
    const char* label;
    float left, d;
    bool failed, completed;
    const char* calls;
    float leftAfter;
};

TEST(LevelTimerTest, TheFirstTickShowsThePanelThenCountsAndDecides) {
    const FirstTickCase cases[] = {
        {"time to spare", 75.125f, 0.125f, false, false, "panel; 01:15:13; alarm off", 75},
        {"paused", 20, 0, false, false, "panel; 00:20:00; alarm off", 20},
        {"into low time", 10.05f, 0.1f, false, false, "panel; 00:09:10; low", 9.95f},
        // The step past zero shows zero, then fails the level.
        {"overshoot", 0.01f, 0.03f, false, false, "panel; 00:00:03; timeout; low", -0.02f},
        {"no time at all", 0, 0.02f, false, false, "panel; timeout; low", 0},
        {"failed out of time", 0, 0.02f, true, false, "panel; low", 0},
        {"completed with time left", 30, 0.02f, false, true, "panel; 00:29:02; alarm off; alarm off", 29.98f},
        {"completed in low time", 5, 0.02f, false, true, "panel; 00:04:02; alarm off", 4.98f},
        {"completed out of time", 0, 0.02f, false, true, "panel; alarm off", 0},
    };
    for (const FirstTickCase& c : cases) {
        SCOPED_TRACE(c.label);
        LevelTimer timer;
        float left = c.left;
        EXPECT_EQ(Tick(timer, left, c.d, c.failed, c.completed), c.calls);
        EXPECT_FLOAT_EQ(left, c.leftAfter);
        EXPECT_EQ(timer.timeOver(), std::string(c.calls).find("timeout") != std::string::npos);
    }
}

// Over a run: the alarm starts once, a timeout repeats only while the run is given play back,
// and the third field is a counter that restarts once it passes 90.
TEST(LevelTimerTest, ARunStartsTheAlarmOnceAndTimesOutAgainAfterARevive) {
    LevelTimer timer;
    float left = 10.1f;
    EXPECT_EQ(Tick(timer, left, 0.05f), "panel; 00:10:05; alarm off");
    EXPECT_EQ(Tick(timer, left, 0.05f), "00:10:10; low");
    EXPECT_EQ(Tick(timer, left, 0.05f), "00:09:15");
    for (int i = 0; i < 15; ++i)
        Tick(timer, left, 0.05f);  // the counter reaches 90
    EXPECT_EQ(Tick(timer, left, 0.05f), "00:09:95");
    EXPECT_EQ(Tick(timer, left, 0.05f), "00:09:05");

    left = 0.01f;
    EXPECT_EQ(Tick(timer, left, 0.05f), "00:00:10; timeout");
    EXPECT_TRUE(timer.timeOver());
    EXPECT_EQ(Tick(timer, left, 0.05f, /*failed=*/true), "");
    EXPECT_EQ(Tick(timer, left, 0.05f, /*failed=*/false), "timeout");  // a revive with no time left
    EXPECT_EQ(Tick(timer, left, 0.05f, false, /*completed=*/true), "alarm off");
}

}  // namespace
}  // namespace ff::game
