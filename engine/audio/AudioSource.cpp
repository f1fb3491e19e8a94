#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace ff {

FF_REGISTER(AudioSource) {
    t.FF_FIELD(clip)
        .FF_FIELD(playOnAwake)
        .FF_FIELD(loop)
        .FF_FIELD(volume)
        .FF_FIELD(pitch)
        .FF_FIELD(mute)
        .FF_FIELD(ignoreListenerVolume)
        .FF_FIELD(ignoreListenerPause)
        .FF_FIELD(outputAudioMixerGroup)
        .FF_OP(Play)
        .FF_OP(Pause)
        .FF_OP(UnPause)
        .FF_OP(Stop)
        .FF_OP_AS("PlayOneShot", PlayOneShotOperation);
}

void AudioSource::Play() {
    world().GetSystem<AudioSystem>().Play(*this, true);
}
void AudioSource::Pause() {
    world().GetSystem<AudioSystem>().Pause(*this);
}
void AudioSource::UnPause() {
    world().GetSystem<AudioSystem>().UnPause(*this);
}
void AudioSource::Stop() {
    // Found, not made: a world tearing down stops sources that never played.
    if (AudioSystem* system = world().FindSystem<AudioSystem>()) system->Stop(*this);
}
void AudioSource::PlayOneShot(AudioClip* oneShotClip, float volumeScale) {
    world().GetSystem<AudioSystem>().PlayOneShot(*this, oneShotClip, volumeScale);
}

bool AudioSource::isPlaying() const {
    AudioSystem* system = world().FindSystem<AudioSystem>();
    return system != nullptr && system->IsPlaying(*this);
}
float AudioSource::time() const {
    AudioSystem* system = world().FindSystem<AudioSystem>();
    return system == nullptr ? 0 : system->TimeOf(*this);
}
void AudioSource::SetTime(float seconds) {
    if (AudioSystem* system = world().FindSystem<AudioSystem>()) system->SetTime(*this, seconds);
}
float AudioSource::effectiveVolume() const {
    return world().GetSystem<AudioSystem>().GainOf(*this, 1);
}

void AudioSource::Awake() {
    // The system is made here, while the world is not walking its systems: made later, from a
    // trigger or tween callback inside such a walk, it would join the list being walked.
    world().GetSystem<AudioSystem>();
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) world().GetSystem<AudioSystem>().Play(*this, false);
}
void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Validate(std::vector<std::string>& problems) const {
    if (!(volume >= 0 && volume <= 1)) problems.push_back("'volume' must be between 0 and 1");
    if (!(pitch >= 0 && pitch <= 3)) problems.push_back("'pitch' must be between 0 and 3");
}

}  // namespace ff
