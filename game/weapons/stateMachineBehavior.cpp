/*
 * Fails the level and plays the WolfDeath sound when an animator enters the sub-state machine; the
 * other three callbacks are empty. Without a gameManager neither happens, so the sound is not
 * played alone.
 */
#include "game/weapons/stateMachineBehavior.h"

#include "engine/audio/AudioSource.h"
#include "game/audio/SoundsManager.h"
#include "game/play/gameManager.h"

namespace ff::game {

FF_REGISTER(stateMachineBehavior) {}

void stateMachineBehavior::OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                                        int /*layerIndex*/) {}

void stateMachineBehavior::OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                                       int /*layerIndex*/) {}

void stateMachineBehavior::OnStateMachineEnter(Animator& /*animator*/, int /*stateMachinePathHash*/) {
    if (!gameManager::instance) return;
    gameManager::instance->OnLevelFail();
    // The level has already been failed here, so a missing sound manager is passed over and a
    // missing source only logs an error.
    if (SoundsManager::instance) {
        if (AudioSource* death = SoundsManager::instance->WolfDeath.get()) {
            death->Play();
        } else {
            Debug::LogError("stateMachineBehavior: the sound manager has no WolfDeath source");
        }
    }
}

void stateMachineBehavior::OnStateMachineExit(Animator& /*animator*/, int /*stateMachinePathHash*/) {}

}  // namespace ff::game
