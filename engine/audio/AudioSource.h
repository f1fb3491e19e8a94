#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Behaviour.h"

namespace ff {

// Plays clips from an object. Sound runs on the real clock, so a time scale of 0 (the game's
// pause) does not stop it; the listener's pause does, unless the source ignores it.
// Deactivating or destroying the object stops the source; with playOnAwake it starts again
// each time the object is activated.
class AudioSource : public Behaviour {
    FF_CLASS(AudioSource, Behaviour)
public:
    Ref<AudioClip> clip;
    bool playOnAwake = true;
    bool loop = false;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed, 0..3
    bool mute = false;
    bool ignoreListenerVolume = false;
    bool ignoreListenerPause = false;
    Ref<AudioMixerGroup> outputAudioMixerGroup;

    // From the start; on a paused source, from where it was paused (so switching music off
    // and on again with Pause and Play resumes it). Assigning another clip to a playing source
    // stops it; the new clip plays from the next Play.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // Plays a clip over whatever the source plays, at volume × volumeScale (0..1); it ends with
    // its clip and goes with the source's Pause and Stop.
    void PlayOneShot(AudioClip* oneShotClip, float volumeScale = 1);

    // True while its clip or a one-shot sounds, or is held by the listener's pause.
    [[nodiscard]] bool isPlaying() const;
    // Seconds into the clip (0 when stopped).
    [[nodiscard]] float time() const;
    void SetTime(float seconds);
    // What the listener hears of it: volume × the listener's volume (unless ignored) × the
    // mixer group's gain; 0 when muted.
    [[nodiscard]] float effectiveVolume() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Validate(std::vector<std::string>& problems) const override;

private:
    void PlayOneShotOperation(AudioClip* oneShotClip) { PlayOneShot(oneShotClip, 1); }
};

}  // namespace ff
