/*
 * Checks the saved level number, the unlock flags and the coin total that LevelProgress keeps in
 * preferences. Each test that touches storage builds its own in-memory Store, so no value leaks
 * between tests or loop cases. Tests seed keys directly, call one step, then read the same keys
 * back. The saved level number counts from 1 while indexes count from 0, and sums at either end of
 * int clamp instead of wrapping.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/platform/Preferences.h"
#include "game/core/PrefKeys.h"
#include "game/play/LevelProgress.h"

namespace ff::game {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

struct Store {
    // Must stay declared before progress: members initialise in declaration order, and progress is
    // built from *prefs.
    std::unique_ptr<Preferences> prefs = Preferences::InMemory();
    LevelProgress progress{*prefs};
    int operator[](std::string_view key) const { return prefs->GetInt(key); }
};

TEST(LevelProgressTest, AFirstRunStartsAtTheFirstLevelAndALaterOneReadsTheSavedLevel) {
    Store s;
    s.progress.StartFirstRun();
    EXPECT_EQ(s[keys::FirstPlay], 1);
    EXPECT_EQ(s.progress.SavedLevelIndex(), 0);
    s.prefs->SetInt(keys::Level_Number, 7);
    // With FirstPlay already 1, a second call must leave the saved 7 alone.
    s.progress.StartFirstRun();
    EXPECT_EQ(s[keys::Level_Number], 7);
    // The index is the saved number minus one, so 7 gives 6; kMin stays kMin because subtracting
    // would overflow.
    for (auto [saved, index] : {std::pair{7, 6}, std::pair{0, -1}, std::pair{kMin, kMin}}) {
        s.prefs->SetInt(keys::Level_Number, saved);
        EXPECT_EQ(s.progress.SavedLevelIndex(), index) << saved;
    }
}

TEST(LevelProgressTest, TheLastLevelIsIndexNine) {
    EXPECT_FALSE(LevelProgress::IsLastLevel(8));
    EXPECT_TRUE(LevelProgress::IsLastLevel(9));
    EXPECT_TRUE(LevelProgress::IsLastLevel(10));
    Store s;
    s.progress.KeepLastLevel();
    EXPECT_EQ(s[keys::Level_Number], 10);
}

struct StepCase {
    const char* label;
    int levelSet;  // "SceneNumber"
    int index, count, saved;
    int indexAfter, savedAfter;  // after the advance
    int savedBack;               // after a step back, which returns to `index`
};

TEST(LevelProgressTest, AdvanceUnlocksTheNextLevelAndAStepBackKeepsItUnlocked) {
    // In the first case index 3 becomes 4 and the saved 4 becomes 5, then stepping back restores
    // both. At kMax the index still moves but the saved number cannot, so stepping back leaves
    // kMax - 1.
    const StepCase cases[] = {
        {"index 3 of 10", 0, 3, 10, 4, 4, 5, 4},
        {"another level set", 2, 3, 10, 4, 4, 5, 4},
        {"the saved number stops at the largest int", 0, 0, 10, kMax, 1, kMax, kMax - 1},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.label);
        Store s;
        s.prefs->SetInt(keys::SceneNumber, c.levelSet);
        s.prefs->SetInt(keys::Level_Number, c.saved);
        int index = c.index;
        s.progress.Advance(index, c.count);
        EXPECT_EQ(index, c.indexAfter);
        EXPECT_EQ(s[keys::Level_Number], c.savedAfter);
        EXPECT_EQ(s[keys::Levels(c.levelSet, c.indexAfter)], 1);
        ASSERT_TRUE(s.progress.StepBack(index, c.count));
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(s[keys::Level_Number], c.savedBack);
        EXPECT_EQ(s[keys::Levels(c.levelSet, c.index)], 1);
        EXPECT_EQ(s[keys::Levels(c.levelSet, c.indexAfter)], 1);
    }
}

// Past the level list nothing moves and nothing is written.
TEST(LevelProgressTest, PastTheLevelsNeitherStepWrites) {
    Store s;
    s.prefs->SetInt(keys::Level_Number, 4);
    // Flushes the seeded value, so pendingWrites below counts only what the two steps write.
    s.prefs->Commit();
    int index = 3;
    s.progress.Advance(index, 3);
    EXPECT_FALSE(s.progress.StepBack(index, 3));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(s.prefs->pendingWrites(), 0u);
}

TEST(LevelProgressTest, CoinSumsStopAtTheEndsOfAnInt) {
    EXPECT_EQ(LevelProgress::AddCoins(20, 5), 25);
    EXPECT_EQ(LevelProgress::AddCoins(kMax - 1, kMax), kMax);
    EXPECT_EQ(LevelProgress::AddCoins(kMin + 1, -5), kMin);
    Store s;
    s.prefs->SetInt(keys::Cash, 40);
    // 40 stored + 25 earned + 100 bonus = 165.
    EXPECT_EQ(s.progress.SaveCoins(25), 165);  // the coins and the completion bonus
    EXPECT_EQ(s[keys::Cash], 165);
    EXPECT_EQ(s.progress.SaveCoins(kMax), kMax);
    EXPECT_EQ(s[keys::Cash], kMax);
}

}  // namespace
}  // namespace ff::game
