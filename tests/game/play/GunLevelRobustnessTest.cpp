#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Services.h"
#include "game/core/PrefKeys.h"
#include "game/play/ReviveTimer.h"
#include "tests/game/play/GunLevelFixture.h"

namespace ff::game {
namespace {

using test::GunLevelOptions;
using test::GunLevelWorld;

std::size_t Errors(GunLevelWorld& w) {
    return w.hw().log().Count(LogLevel::Error);
}

// A saved level outside the scene's list cannot start; it is said once, not every frame.
TEST(GunLevelBadDataTest, ASavedLevelOutsideTheListIsLoggedWithoutFloodingTheLog) {
    for (int saved : {0, 11, std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(saved);
        GunLevelWorld w;
        w.SetPref(keys::FirstPlay, 1);
        w.SetPref(keys::Level_Number, saved);
        w.Load();
        w.hw().RunFor(3);
        // The level record, at the start and in the first frame, then nothing.
        EXPECT_EQ(Errors(w), 2u) << w.hw().errors();
        EXPECT_NE(w.hw().errors().find("AllLevelsData"), std::string::npos) << w.hw().errors();
        w.manager().Pause();  // the buttons still answer
        EXPECT_EQ(w.manager().gameStatus, GameStatus::Pause);
    }
}

// Scene arrays shorter than the level records cost only what they lack: level index 1 still
// plays, and the shortfall is said once.
TEST(GunLevelBadDataTest, AShortSceneArrayCostsOnlyWhatItLacks) {
    struct Case {
        const char* label;
        int levelChildren;
        int storyTexts;
        const char* said;
    };
    for (const Case& c :
         {Case{"level children", 3, -1, "3 children"}, Case{"story texts", -1, 1, "StoryTxt"}}) {
        SCOPED_TRACE(c.label);
        GunLevelOptions o;
        o.levelChildren = c.levelChildren;
        o.storyTexts = c.storyTexts;
        GunLevelWorld w(o);
        w.SetPref(keys::FirstPlay, 1);
        w.SetPref(keys::Level_Number, 2);
        ASSERT_TRUE(w.Load());
        w.hw().RunFor(1);
        EXPECT_EQ(w.manager().gameStatus, GameStatus::GamePlaying);
        EXPECT_EQ(w.ActiveLevel(), 1);
        if (c.storyTexts >= 0) {
            EXPECT_EQ(w.TextAt("/Canvas/Story/Text"), "");
        }
        EXPECT_EQ(Errors(w), 1u) << w.hw().errors();
        EXPECT_NE(w.hw().errors().find(c.said), std::string::npos) << w.hw().errors();
    }
}

// A level past the level root's last child has no content: its start fails, once.
TEST(GunLevelBadDataTest, ALevelPastTheLastChildFailsToStartOnce) {
    GunLevelOptions o;
    o.levelChildren = 3;
    GunLevelWorld w(o);
    w.SetPref(keys::FirstPlay, 1);
    w.SetPref(keys::Level_Number, 5);
    w.Load();
    w.hw().RunFor(1);
    EXPECT_EQ(Errors(w), 2u) << w.hw().errors();
    EXPECT_EQ(w.ActiveLevel(), -1);
}

// Empty references read every frame by the countdown cost one line, and the countdown still
// ends the level.
TEST(GunLevelBadDataTest, AnEmptyTimerReferenceIsLoggedOnceAndTheTimeoutStillFails) {
    for (const char* field : {"timeAlarm", "gamePlayTime"}) {
        SCOPED_TRACE(field);
        GunLevelOptions o;
        o.levels = {{"Hurry", 12}};
        o.omit = {field};
        GunLevelWorld w(o);
        ASSERT_TRUE(w.Load());
        w.hw().RunFor(14);
        EXPECT_EQ(w.manager().gameStatus, GameStatus::GameOver);
        EXPECT_EQ(Errors(w), 1u) << w.hw().errors();
        EXPECT_NE(w.hw().errors().find(field), std::string::npos) << w.hw().errors();
    }
}

// A pause without its dialog would freeze the game with no way back: it is refused instead.
TEST(GunLevelBadDataTest, APauseWithoutItsDialogIsRefused) {
    GunLevelWorld w;
    ASSERT_TRUE(w.Load());
    w.manager().Dialogs[0] = nullptr;
    w.Press("/Canvas/HUD/Pause");
    EXPECT_EQ(w.manager().gameStatus, GameStatus::GamePlaying);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(w.Active("/Canvas/HUD"));
    EXPECT_EQ(Errors(w), 1u) << w.hw().errors();
}

// What a completion saves does not hang on its displays: without the coin texts and the
// dialog, the coins and the next level are still saved.
TEST(GunLevelBadDataTest, ACompletionWithoutItsDisplaysStillSaves) {
    GunLevelOptions o;
    o.omit = {"CoinsCountTxt", "TotalCoinsCountTxt"};
    GunLevelWorld w(o);
    ASSERT_TRUE(w.Load());
    w.manager().OnCoinsCount(5);
    w.manager().Dialogs[1] = nullptr;
    w.manager().OnLevelComplete();
    w.hw().RunFor(3);
    EXPECT_EQ(w.Pref(keys::Cash), 105);
    EXPECT_EQ(w.Pref(keys::Level_Number), 2);
    EXPECT_EQ(w.Pref(keys::Levels(0, 1)), 1);
    EXPECT_NE(w.hw().errors().find("CoinsCountTxt"), std::string::npos) << w.hw().errors();
    EXPECT_NE(w.hw().errors().find("TotalCoinsCountTxt"), std::string::npos) << w.hw().errors();
    EXPECT_NE(w.hw().errors().find("Dialogs"), std::string::npos) << w.hw().errors();
}

// A timeout without the fail dialog's title image still shows the fail dialog.
TEST(GunLevelBadDataTest, ATimeoutWithoutTheTitleImageStillShowsTheFailDialog) {
    GunLevelOptions o;
    o.levels = {{"Hurry", 1}};
    o.omit = {"GameOverTitile"};
    GunLevelWorld w(o);
    ASSERT_TRUE(w.Load());
    w.hw().RunFor(2.5);
    EXPECT_TRUE(w.Active("/Canvas/Dialogs/Failed"));
    EXPECT_FALSE(w.Active("/Canvas/HUD"));
    EXPECT_EQ(Errors(w), 1u) << w.hw().errors();
}

// The revive countdown placed where no level manager runs: one line, not one a physics step.
TEST(GunLevelBadDataTest, AReviveCountdownWithoutAManagerIsLoggedOnce) {
    HeadlessWorld hw;
    hw.AddScene("ReviveAloneTest", R"({"objects": [
        {"name": "Countdown", "components": [{"type": "Text"},
            {"type": "ReviveTimer", "fields": {"ReviveTimeTxt": "/Countdown"}}]}]})");
    ASSERT_TRUE(hw.Load("ReviveAloneTest")) << hw.errors();
    hw.RunFor(2);
    EXPECT_EQ(hw.log().Count(LogLevel::Error), 1u) << hw.errors();
    EXPECT_NE(hw.errors().find("instance"), std::string::npos) << hw.errors();
}

}  // namespace
}  // namespace ff::game
