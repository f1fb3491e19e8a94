#include <gtest/gtest.h>

#include <limits>

#include "game/play/TimerText.h"

namespace ff::game {
namespace {

struct TimerCase {
    float minutes, seconds, miliseconds;
    const char* shown;
};

// Each field rounds to the nearest whole number, halves away from zero, two digits at least.
TEST(TimerTextTest, RoundsEachFieldAndPadsToTwoDigits) {
    const TimerCase cases[] = {
        {1, 15, 0, "01:15:00"},     {0, 9, 12.5f, "00:09:13"},
        {0, 0, 0.5f, "00:00:01"},   {0, 0, 0.49f, "00:00:00"},
        {2, 3, 90.4f, "02:03:90"},  {125, 59, 99.5f, "125:59:100"},
        {-1, 59, 2, "-01:59:02"},   {0, -0.4f, 0, "00:00:00"},
        {0, 0, -2.5f, "00:00:-03"}, {std::numeric_limits<float>::quiet_NaN(), 1, 1, "00:01:01"},
    };
    for (const TimerCase& c : cases)
        EXPECT_EQ(TimerText(c.minutes, c.seconds, c.miliseconds), c.shown) << c.shown;
}

}  // namespace
}  // namespace ff::game
