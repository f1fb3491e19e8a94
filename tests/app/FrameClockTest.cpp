#include <gtest/gtest.h>

#include "app/FrameClock.h"
#include "app/FramePacer.h"

namespace ff {
namespace {

using app::FrameClock;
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

}  // namespace
}  // namespace ff
