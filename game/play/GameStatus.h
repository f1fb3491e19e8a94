#pragma once

#include "engine/core/Reflection.h"

namespace ff::game {

// Where a gun level run stands. Fail, complete and pause are taken only in GamePlaying
// (pause also in Start).
enum class GameStatus { Start = 0, GamePlaying = 1, Pause = 2, GameOver = 3, LevelComplete = 4 };

}  // namespace ff::game

namespace ff {
FF_ENUM(game::GameStatus, {"Start", 0}, {"GamePlaying", 1}, {"Pause", 2}, {"GameOver", 3},
        {"LevelComplete", 4})
}  // namespace ff
