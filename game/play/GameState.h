#pragma once

#include "engine/core/Reflection.h"

namespace ff::game {

// Where a saber level run stands; the same values as the gun level's GameStatus. The saber
// level never completes.
enum class GameState { Start = 0, GamePlaying = 1, Pause = 2, GameOver = 3, LevelComplete = 4 };

}  // namespace ff::game

namespace ff {
FF_ENUM(game::GameState, {"Start", 0}, {"GamePlaying", 1}, {"Pause", 2}, {"GameOver", 3}, {"LevelComplete", 4})
}  // namespace ff
