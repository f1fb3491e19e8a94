#include <gtest/gtest.h>

#include "app/FrameClock.h"
#include "app/FrameCounter.h"
#include "app/FramePacer.h"

namespace ff {
namespace {

using app::FrameClock;
using app::FrameCounter;
using app::FramePacer;

TEST(FrameClockTest, PausedTimeIsLeftOutAndLongFramesAreCut) {
    FrameClock clock(100.0);
    EXPECT_NEAR(clock.Tick(100.016), 0.016, 1e-9);
    // Minimised for a minute in the middle of a frame: the frame keeps only its running parts.
    clock.Pause(100.020);
    EXPECT_TRUE(clock.paused());
    EXPECT_DOUBLE_EQ(clock.Tick(130.0), 0);
    clock.Pause(140.0);  // a second pause while paused changes nothing
    clock.Resume(160.020);
    EXPECT_NEAR(clock.Tick(160.030), 0.014, 1e-9);
    // A stall is cut to the cap; a clock that went back gives an empty frame.
    EXPECT_DOUBLE_EQ(clock.Tick(165.0), FrameClock::kMaxFrame);
    EXPECT_DOUBLE_EQ(clock.Tick(164.0), 0);
    EXPECT_NEAR(clock.Tick(164.01), 0.01, 1e-9);
}

TEST(FramePacerTest, SleepsToTheTargetRateAndDoesNotCatchUpAfterALateFrame) {
    FramePacer pacer;
    const double period = 1.0 / 60;
    // The first frame starts the schedule; after it, frames that take 4 ms sleep the rest.
    EXPECT_NEAR(pacer.SleepBeforeNextFrame(0.004, 60), period, 1e-9);
    EXPECT_NEAR(pacer.SleepBeforeNextFrame(0.004 + period + 0.004, 60), period - 0.004, 1e-9);
    EXPECT_NEAR(pacer.SleepBeforeNextFrame(0.004 + 2 * period + 0.004, 60), period - 0.004, 1e-9);
    // A frame 50 ms late: no sleep, and the next frame gets a full period, not a short one.
    EXPECT_DOUBLE_EQ(pacer.SleepBeforeNextFrame(0.2, 60), 0);
    EXPECT_NEAR(pacer.SleepBeforeNextFrame(0.2, 60), period, 1e-9);
    // The game's own rate, and the default for "platform default" (-1).
    FramePacer thirty;
    EXPECT_NEAR(thirty.SleepBeforeNextFrame(0, 30), 1.0 / 30, 1e-9);
    FramePacer platform;
    EXPECT_NEAR(platform.SleepBeforeNextFrame(0, -1), 1.0 / FramePacer::kDefaultRate, 1e-9);
    // A clock that went back never asks for more than one period.
    EXPECT_LE(thirty.SleepBeforeNextFrame(-5, 30), 1.0 / 30 + 1e-9);
}

// Frames skipped as still count as skipped, never as drawn, in the corner and in the totals.
TEST(FrameCounterTest, ReportsDrawnFramesAndSkippedOnesApart) {
    const struct {
        int drawn;
        int skipped;
        const char* text;
    } cases[] = {
        {30, 0, "60 fps"},
        {6, 24, "12 fps, 48 skipped"},
        {0, 30, "0 fps, 60 skipped"},
    };
    FrameCounter counter(10.0);
    double now = 10.0;
    long drawn = 0;
    long skipped = 0;
    for (const auto& c : cases) {
        for (int i = 0; i < c.drawn + c.skipped; ++i)
            counter.Count(i < c.drawn);
        drawn += c.drawn;
        skipped += c.skipped;
        EXPECT_FALSE(counter.Read(now + 0.25));  // not half a second yet
        now += FrameCounter::kWindow;
        EXPECT_TRUE(counter.Read(now));
        EXPECT_EQ(counter.text(), c.text);
    }
    EXPECT_EQ(counter.drawnTotal(), drawn);
    EXPECT_EQ(counter.skippedTotal(), skipped);
    // Back from a pause: the time away is not counted as slow frames.
    counter.Count(true);
    counter.Restart(now + 60);
    for (int i = 0; i < 30; ++i)
        counter.Count(true);
    EXPECT_TRUE(counter.Read(now + 60 + FrameCounter::kWindow));
    EXPECT_EQ(counter.text(), "60 fps");
}

}  // namespace
}  // namespace ff
