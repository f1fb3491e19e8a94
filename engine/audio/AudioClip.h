#pragma once

#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace ff {

// Every clip and the mixed output run at this one rate; the player opens the device at it.
inline constexpr int kAudioSampleRate = 22050;

// A mono sound synthesised from its text definition when the asset library is read (see
// ClipSynth for the form), or filled from samples in code.
class AudioClip : public Asset {
    FF_CLASS(AudioClip, Asset)
public:
    std::string definition;

    std::string Prepare() override;

    // Replaces the sound (clips made in code); values are kept within -1..1, and anything
    // that is not a number becomes silence.
    void SetSamples(std::vector<float> samples);

    [[nodiscard]] const std::vector<float>& data() const { return samples_; }
    [[nodiscard]] int samples() const { return static_cast<int>(samples_.size()); }
    [[nodiscard]] float length() const {
        return static_cast<float>(static_cast<double>(samples_.size()) / kAudioSampleRate);
    }
    [[nodiscard]] static int frequency() { return kAudioSampleRate; }
    [[nodiscard]] static int channels() { return 1; }

private:
    std::vector<float> samples_;
};

}  // namespace ff
