#pragma once

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/WolfSound.h"

namespace ff::game {

// A creature sound that lasts as long as its animation state: the sound manager's source
// starts on entering the state and stops on leaving it. Silent in the saber store, whose
// creatures are on show only.
class stateMachineAudio : public StateMachineBehaviour {
    FF_CLASS(stateMachineAudio, StateMachineBehaviour)
public:
    WolfSound wolfSound = WolfSound::howl;

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) override;

private:
    // The manager's source for wolfSound, or nullptr when the sound should not play here.
    [[nodiscard]] AudioSource* Source() const;
};

}  // namespace ff::game
