#pragma once

#include "engine/core/Reflection.h"

namespace ff::game {

// Which creature sound of the sound manager a state plays.
enum class WolfSound { howl = 0, scratch = 1, bark = 2 };

}  // namespace ff::game

namespace ff {
FF_ENUM(game::WolfSound, {"howl", 0}, {"scratch", 1}, {"bark", 2})
}  // namespace ff
