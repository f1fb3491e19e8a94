/*
 * Fills a clip with samples, either built from its text definition or handed over by code.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/ClipSynth.h"

namespace ff {

FF_REGISTER(AudioClip) {
    t.FF_FIELD(definition);
}

std::string AudioClip::Prepare() {
    std::vector<float> made;
    std::string problem = ClipSynth::Build(definition, kAudioSampleRate, made);
    // Returning here leaves the samples of an earlier successful build in place.
    if (!problem.empty()) return "clip definition '" + definition + "': " + problem;
    samples_ = std::move(made);
    return {};
}

void AudioClip::SetSamples(std::vector<float> samples) {
    // Infinities become 0 too, not full scale.
    for (float& s : samples)
        s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    samples_ = std::move(samples);
}

}  // namespace ff
