#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace ff {

// Game code's view of the listener of the current world: one volume over every source that
// does not ignore it, and one pause over every source that does not ignore that.
struct AudioListener {
    static float volume() { return World::Current().GetSystem<AudioSystem>().listenerVolume(); }
    static void SetVolume(float volume) {
        World::Current().GetSystem<AudioSystem>().SetListenerVolume(volume);
    }
    static bool pause() { return World::Current().GetSystem<AudioSystem>().listenerPaused(); }
    static void SetPause(bool paused) { World::Current().GetSystem<AudioSystem>().SetListenerPaused(paused); }
};

}  // namespace ff
