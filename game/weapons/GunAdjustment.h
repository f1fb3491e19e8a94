#pragma once

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Engine.h"

namespace ff::game {

// A marker designers may put on the gun's animation states; it does nothing itself.
class GunAdjustment : public StateMachineBehaviour {
    FF_CLASS(GunAdjustment, StateMachineBehaviour)
};

}  // namespace ff::game
