#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Services.h"
#include "game/core/PrefKeys.h"
#include "tests/game/play/GunLevelFixture.h"

namespace ff::game {
namespace {

using test::GunLevelWorld;

// Buttons of the completion dialog pressed together, before the reload: the saved progress
// takes at most one step back, and the scene reloads once.
struct PressCase {
    const char* label;
    std::vector<const char*> buttons;
    int savedAfter;  // "Level_Number" (level index 3 was completed: 4 before, 5 after)
    int playedNext;
};

void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.label;
}

class GunLevelPressTest : public ::testing::TestWithParam<PressCase> {};

TEST_P(GunLevelPressTest, CompletionButtonsPressedTogether) {
    const PressCase& c = GetParam();
    GunLevelWorld w;
    w.SetPref(keys::FirstPlay, 1);
    w.SetPref(keys::Level_Number, 4);
    ASSERT_TRUE(w.Load());
    w.manager().OnLevelComplete();
    w.hw().RunFor(2.25);
    for (const char* button : c.buttons)
        w.Press(std::string("/Canvas/Dialogs/Complete/") + button);
    EXPECT_EQ(w.Pref(keys::Level_Number), c.savedAfter);
    w.hw().log().Clear();
    w.hw().RunFor(7.05);
    EXPECT_EQ(w.hw().log().Count(" starts: "), 1u);  // one reload
    EXPECT_EQ(w.ActiveLevel(), c.playedNext);
    EXPECT_EQ(w.Pref(keys::Levels(0, 4)), 1);
    w.hw().RunFor(7.05);  // the second routine ended with the old scene
    EXPECT_EQ(w.hw().log().Count(" starts: "), 1u);
    EXPECT_EQ(w.hw().errors(), "");
}

const PressCase kPressCases[] = {
    {"NextTwice", {"Next", "Next"}, 5, 4},
    {"RetryTwice", {"Retry", "Retry"}, 4, 3},
    {"NextThenRetry", {"Next", "Retry"}, 4, 3},
    {"RetryThenNext", {"Retry", "Next"}, 4, 3},
};

INSTANTIATE_TEST_SUITE_P(Together, GunLevelPressTest, ::testing::ValuesIn(kPressCases),
                         [](const auto& c) { return std::string(c.param.label); });

// Next pressed as soon as the dialog shows, before the completion slows the world behind it:
// the load keeps its 2 s + 5 s instead of running at a quarter of the speed.
TEST(GunLevelPressTest, NextBeforeTheWorldSlowsDownStillLoadsOnTime) {
    GunLevelWorld w;
    ASSERT_TRUE(w.Load());
    w.manager().OnLevelComplete();
    w.hw().RunFor(2.1);
    ASSERT_TRUE(w.Active("/Canvas/Dialogs/Complete"));
    w.Press("/Canvas/Dialogs/Complete/Next");
    w.hw().RunFor(0.5);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    w.hw().RunFor(6.6);
    EXPECT_EQ(w.manager().LevelNumber, 1);
    EXPECT_EQ(w.ActiveLevel(), 1);
}

}  // namespace
}  // namespace ff::game
