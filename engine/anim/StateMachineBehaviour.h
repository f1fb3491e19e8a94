#pragma once

#include <string>

#include "engine/core/Asset.h"

namespace ff {

class Animator;
class AnimatorStateInfo;

// Base of the classes a controller attaches to its states and sub-state machines. Each
// Animator makes its own instance of every attached behaviour (a copy of the preset when the
// controller names one), so fields a behaviour keeps belong to that one animated object.
//
// A behaviour on a state hears that state's enter and exit; one on a state machine hears the
// enter and exit of every state inside it, and OnStateMachineEnter / OnStateMachineExit when
// the layer's current state moves into or out of the machine. The calls come from the
// animation phase after LateUpdate; an exit always comes before the next enter.
//
// It is an Asset only so that presets with field values can live in the asset library.
class StateMachineBehaviour : public Asset {
    FF_CLASS(StateMachineBehaviour, Asset)
public:
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                              int /*layerIndex*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                             int /*layerIndex*/) {}
    virtual void OnStateMachineEnter(Animator& /*animator*/, int /*stateMachinePathHash*/) {}
    virtual void OnStateMachineExit(Animator& /*animator*/, int /*stateMachinePathHash*/) {}

    [[nodiscard]] std::string DebugName() const override;
};

}  // namespace ff
