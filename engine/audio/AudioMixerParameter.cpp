#include "engine/audio/AudioMixerParameter.h"

namespace ff {

FF_REGISTER(AudioMixerParameter) {
    t.Field("name", &AudioMixerParameter::name).Field("value", &AudioMixerParameter::value);
}

}  // namespace ff
