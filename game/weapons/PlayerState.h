#pragma once

#include "engine/core/Reflection.h"

namespace ff::game {

// The rig's state: how the gun is held.
enum class PlayerState { Locomotion = 0, Aiming = 1 };

}  // namespace ff::game

namespace ff {
FF_ENUM(game::PlayerState, {"Locomotion", 0}, {"Aiming", 1})
}  // namespace ff
