#pragma once

#include "engine/core/Reflection.h"

namespace ff::game {

// What a roaming animal is doing: roaming (the name as the scenes spell it) or hunting the player.
enum class AIState { Petroling = 0, Attacking = 1 };
// How it takes the player's touch: it flees, or it turns on them.
enum class AIBehavior { Innocent = 0, CanDamage = 1 };
// Whether its body follows the slope under it.
enum class SlopeAdjustment { useSlopeAdjustment = 0, DontUse = 1 };

}  // namespace ff::game

namespace ff {
FF_ENUM(game::AIState, {"Petroling", 0}, {"Attacking", 1})
FF_ENUM(game::AIBehavior, {"Innocent", 0}, {"CanDamage", 1})
FF_ENUM(game::SlopeAdjustment, {"useSlopeAdjustment", 0}, {"DontUse", 1})
}  // namespace ff
