#pragma once

#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Asset.h"
#include "engine/core/Ref.h"

namespace ff {

// A bus of a mixer that sources send to. Its volume is in decibels: fixed, or read from one
// of the mixer's exposed parameters, so a slider that sets "Music" turns the music group.
// Groups may sit inside a parent group; the gains multiply.
class AudioMixerGroup : public Asset {
    FF_CLASS(AudioMixerGroup, Asset)
public:
    static constexpr float kSilentDecibels = -80;  // at or below this a group is silent
    static constexpr int kMaxDepth = 16;

    Ref<AudioMixer> mixer;
    Ref<AudioMixerGroup> parent;
    float volume = 0;             // dB, when no parameter drives it
    std::string volumeParameter;  // exposed parameter of `mixer` giving the volume in dB

    std::string Prepare() override;

    // The group's own volume in dB now.
    [[nodiscard]] float decibels() const;
    // Linear gain of this group and its parents.
    [[nodiscard]] float gain() const;

    [[nodiscard]] static float DecibelsToGain(float decibels);
};

}  // namespace ff
