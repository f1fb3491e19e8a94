/*
 * Plays one of three creature sounds for the length of an animation state. Entering and leaving
 * the state each look the source up afresh through the sound manager, so nothing is cached between
 * them, and a null lookup makes either call do nothing.
 */
#include "game/audio/stateMachineAudio.h"

#include "engine/core/Services.h"
#include "game/audio/SoundsManager.h"
#include "game/core/SceneCatalogue.h"

namespace ff::game {

FF_REGISTER(stateMachineAudio) {
    t.FF_FIELD(wolfSound);
}

AudioSource* stateMachineAudio::Source() const {
    // The manager is tested first because the reference taken below dereferences it.
    if (!SoundsManager::instance || Scenes::activeSceneBuildIndex() == scenes::kSaberSelectionIndex) {
        return nullptr;
    }
    SoundsManager& manager = *SoundsManager::instance;
    switch (wolfSound) {
        case WolfSound::howl:
            return &*manager.WolfHowl;
        case WolfSound::scratch:
            return &*manager.WolfScratch;
        case WolfSound::bark:
            return &*manager.WolfBark;
    }
    // Reached only when wolfSound holds a number outside the three enumerators.
    return nullptr;
}

void stateMachineAudio::OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                                     int /*layerIndex*/) {
    if (AudioSource* source = Source()) source->Play();
}

void stateMachineAudio::OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                                    int /*layerIndex*/) {
    if (AudioSource* source = Source()) source->Stop();
}

}  // namespace ff::game
