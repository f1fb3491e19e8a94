#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/PrefKeys.h"
#include "tests/game/play/GunLevelFixture.h"

namespace ff::game {
namespace {

using test::GunLevelOptions;
using test::GunLevelWorld;

std::size_t Errors(GunLevelWorld& w) {
    return w.hw().log().Count(LogLevel::Error);
}

// A level root with fewer children than level records: the levels it holds still play.
TEST(GunLevelBadDataTest, FewerLevelChildrenThanRecordsLeavesTheOthersPlayable) {
    GunLevelOptions o;
    o.levelChildren = 3;
    GunLevelWorld w(o);
    w.SetPref(keys::FirstPlay, 1);
    w.SetPref(keys::Level_Number, 2);
    ASSERT_TRUE(w.Load());
    w.hw().RunFor(1);
    EXPECT_EQ(w.manager().gameStatus, GameStatus::GamePlaying);
    EXPECT_EQ(w.ActiveLevel(), 1);
    EXPECT_EQ(Errors(w), 1u) << w.hw().errors();
    EXPECT_NE(w.hw().errors().find("3 children"), std::string::npos) << w.hw().errors();

    // A level past the last child has no content: its start fails, once.
    GunLevelWorld beyond(o);
    beyond.SetPref(keys::FirstPlay, 1);
    beyond.SetPref(keys::Level_Number, 5);
    beyond.Load();
    beyond.hw().RunFor(1);
    EXPECT_EQ(Errors(beyond), 2u) << beyond.hw().errors();
    EXPECT_EQ(beyond.ActiveLevel(), -1);
}

}  // namespace
}  // namespace ff::game
