#pragma once

#include "engine/core/Reflection.h"

// What a timed activator does to its targets when its wait is over. Three enumerations with
// the same two values, one for each group of activators that scenes already name them by.
namespace ff::game {

// AutoActive, AutoSkinnedMesh.
enum class Status { Active = 0, DeActive = 1 };
// SetActiveStatus.
enum class ActiveStatus { Active = 0, DeActive = 1 };
// SetActiveStatusMultiObj.
enum class ObjActiveStatus { Active = 0, DeActive = 1 };

}  // namespace ff::game

namespace ff {
FF_ENUM(game::Status, {"Active", 0}, {"DeActive", 1})
FF_ENUM(game::ActiveStatus, {"Active", 0}, {"DeActive", 1})
FF_ENUM(game::ObjActiveStatus, {"Active", 0}, {"DeActive", 1})
}  // namespace ff
