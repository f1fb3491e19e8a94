#pragma once

#include "engine/core/Reflection.h"

namespace ff::game {

// The state last asked for a banner: what it takes when it finishes loading.
enum class BannerStatus { Show = 0, Hide = 1 };

}  // namespace ff::game

namespace ff {
FF_ENUM(game::BannerStatus, {"Show", 0}, {"Hide", 1})
}
