/*
 * Reads and writes level progress and coins straight in the preference store, keeping no copy.
 * Advance and StepBack move the caller's index and the saved level number together, and every sum
 * of saved values goes through SaturatingSum.
 */
#include "game/play/LevelProgress.h"

#include <algorithm>
#include <limits>

#include "game/core/PrefKeys.h"

namespace ff::game {

void LevelProgress::StartFirstRun() {
    // FirstPlay is set once this has run, so later runs keep their Level_Number.
    if (store_.GetInt(keys::FirstPlay) == 0) {
        store_.SetInt(keys::Level_Number, 1);
        store_.SetInt(keys::FirstPlay, 1);
    }
}

int LevelProgress::SavedLevelIndex() const {
    const int saved = store_.GetInt(keys::Level_Number);
    // A saved 1 gives index 0; subtracting from the lowest int would overflow.
    return saved > std::numeric_limits<int>::min() ? saved - 1 : saved;
}

void LevelProgress::Advance(int& levelIndex, int levelCount) {
    if (levelIndex >= levelCount) return;
    ++levelIndex;
    // The index has already moved: from 2, this marks entry 3.
    store_.SetInt(keys::Levels(store_.GetInt(keys::SceneNumber), levelIndex), 1);
    MoveLevelNumber(1);
}

bool LevelProgress::StepBack(int& levelIndex, int levelCount) {
    if (levelIndex >= levelCount) return false;
    --levelIndex;
    store_.SetInt(keys::Levels(store_.GetInt(keys::SceneNumber), levelIndex), 1);
    MoveLevelNumber(-1);
    return true;
}

void LevelProgress::KeepLastLevel() {
    store_.SetInt(keys::Level_Number, kLastLevelIndex + 1);
}

int LevelProgress::AddCoins(int picked, int count) {
    return SaturatingSum(picked, count);
}

int LevelProgress::SaveCoins(int picked) {
    // With 250 saved and 30 picked the balance becomes 380.
    const int cash =
        SaturatingSum(store_.GetInt(keys::Cash), static_cast<long long>(picked) + kCompletionBonus);
    store_.SetInt(keys::Cash, cash);
    return cash;
}

int LevelProgress::SaturatingSum(int a, long long b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void LevelProgress::MoveLevelNumber(int by) {
    store_.SetInt(keys::Level_Number, SaturatingSum(store_.GetInt(keys::Level_Number), by));
}

}  // namespace ff::game
