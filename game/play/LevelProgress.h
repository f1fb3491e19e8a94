#pragma once

#include "engine/platform/Preferences.h"

namespace ff::game {

// The saved progress through the gun mode's story levels and the coin balance a completion
// adds to: what a run reads when it starts and writes when a level is completed or a
// completion is taken back. Levels are counted from 0 here; the store keeps the next level
// to play counted from 1 ("Level_Number"). Sums stop at the ends of the saved int instead of
// wrapping a large value negative.
class LevelProgress {
public:
    static constexpr int kLastLevelIndex = 9;     // the tenth story level
    static constexpr int kCompletionBonus = 100;  // coins a completion adds to those picked

    explicit LevelProgress(Preferences& store) : store_(store) {}

    // A first run starts at the first level.
    void StartFirstRun();
    // The level to play. The lowest int has no level below it: it stays out of range, to be
    // reported as such by the caller.
    [[nodiscard]] int SavedLevelIndex() const;

    [[nodiscard]] static bool IsLastLevel(int levelIndex) { return levelIndex >= kLastLevelIndex; }

    // One level on from `levelIndex`, while it is inside the `levelCount` levels: the next one
    // is unlocked and saved as the one to play, and `levelIndex` moves to it.
    void Advance(int& levelIndex, int levelCount);
    // Takes an Advance back so that the level before `levelIndex` is played again; the level
    // it unlocked stays unlocked. False, with nothing written, past the levels.
    [[nodiscard]] bool StepBack(int& levelIndex, int levelCount);
    // The last level, completed, stays the one to play.
    void KeepLastLevel();

    // The coins picked in a run, `count` more.
    [[nodiscard]] static int AddCoins(int picked, int count);
    // Adds the run's coins and the completion bonus to "Cash"; returns the new balance.
    int SaveCoins(int picked);

private:
    [[nodiscard]] static int SaturatingSum(int a, long long b);
    void MoveLevelNumber(int by);

    Preferences& store_;
};

}  // namespace ff::game
