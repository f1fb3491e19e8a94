#pragma once

#include "engine/anim/StateMachineBehaviour.h"

namespace ff::game {

// On the sub-state machine a character enters when it dies: its death fails the level.
class stateMachineBehavior : public StateMachineBehaviour {
    FF_CLASS(stateMachineBehavior, StateMachineBehaviour)
public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateMachineEnter(Animator& animator, int stateMachinePathHash) override;
    void OnStateMachineExit(Animator& animator, int stateMachinePathHash) override;
};

}  // namespace ff::game
