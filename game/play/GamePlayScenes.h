#pragma once

#include "engine/core/Reflection.h"

namespace ff::game {

// How the level-selection screen picks its button container: the first one, or the one of
// the saved level set.
enum class GamePlayScenes { Single = 0, Multiple = 1 };

}  // namespace ff::game

namespace ff {
FF_ENUM(game::GamePlayScenes, {"Single", 0}, {"Multiple", 1})
}  // namespace ff
