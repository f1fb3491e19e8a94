#pragma once

#include "engine/anim/StateMachineBehaviour.h"

namespace ff::game {

// On the gun's reload state: the launcher may not fire while it plays, and leaving "Reload"
// without unlimited bullets arms the launcher's own out-of-bullets rule.
class stateMachine : public StateMachineBehaviour {
    FF_CLASS(stateMachine, StateMachineBehaviour)
public:
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateMachineEnter(Animator& animator, int stateMachinePathHash) override;
    void OnStateMachineExit(Animator& animator, int stateMachinePathHash) override;
};

}  // namespace ff::game
