/*
 * Works out how loud a mixer group is, as a linear gain that AudioSystem multiplies into the gain
 * of a voice. Prepare checks the mixer, the parameter name and the chain of parents, then gain()
 * walks that same chain on each call, so a changed parameter is heard at the next mix.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/NearName.h"

namespace ff {

FF_REGISTER(AudioMixerGroup) {
    t.FF_FIELD(mixer).FF_FIELD(parent).FF_FIELD(volume).FF_FIELD(volumeParameter);
}

std::string AudioMixerGroup::Prepare() {
    if (!mixer) return "a mixer group needs its 'mixer'";
    if (!std::isfinite(volume)) return "'volume' is not a number";
    if (!volumeParameter.empty() && !mixer->HasParameter(volumeParameter))
        return "volumeParameter '" + volumeParameter + "' is not an exposed parameter of mixer '" +
               mixer->id() + "'" + DidYouMean(volumeParameter, mixer->parameterNames());
    int depth = 0;
    for (const AudioMixerGroup* g = parent.get(); g != nullptr; g = g->parent.get()) {
        // Catches a ring that comes back to this group; a ring further up that does not contain it
        // is ended by the depth limit below.
        if (g == this) return "the group is its own parent (through 'parent')";
        if (++depth > kMaxDepth) return "groups are nested more than " + std::to_string(kMaxDepth) + " deep";
    }
    return {};
}

float AudioMixerGroup::decibels() const {
    if (volumeParameter.empty() || !mixer) return volume;
    return mixer->ValueOr(volumeParameter, volume);
}

float AudioMixerGroup::DecibelsToGain(float decibels) {
    if (!(decibels > kSilentDecibels)) return 0;  // NaN too
    // -20 dB gives 0.1, 0 dB gives 1, and anything over 20 dB is held at a gain of 10.
    return std::pow(10.0f, std::min(decibels, 20.0f) / 20.0f);
}

float AudioMixerGroup::gain() const {
    float g = 1;
    int depth = 0;
    // The depth limit lets this group and up to 16 parents count, as Prepare allows, and ends the
    // walk even if the parents form a ring.
    for (const AudioMixerGroup* group = this; group != nullptr && depth <= kMaxDepth;
         group = group->parent.get(), ++depth)
        g *= DecibelsToGain(group->decibels());
    return g;
}

}  // namespace ff
