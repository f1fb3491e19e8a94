/*
 * Registers a mixer parameter's name and starting value with the reflection system.
 */
#include "engine/audio/AudioMixerParameter.h"

namespace ff {

FF_REGISTER(AudioMixerParameter) {
    t.FF_FIELD(name).FF_FIELD(value);
}

}  // namespace ff
