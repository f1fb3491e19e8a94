#pragma once

#include "engine/core/Reflection.h"

namespace ff::game {

// Whether a text set shows its chosen text or none.
enum class ShowText { Show = 0, Hide = 1 };

}  // namespace ff::game

namespace ff {
FF_ENUM(game::ShowText, {"Show", 0}, {"Hide", 1})
}  // namespace ff
