#pragma once

#include "engine/core/Reflection.h"

namespace ff::game {

// How the saber store moves on to its level: behind the loading screen, or at once.
enum class UseLoading { yes = 0, no = 1 };

}  // namespace ff::game

namespace ff {
FF_ENUM(game::UseLoading, {"yes", 0}, {"no", 1})
}  // namespace ff
