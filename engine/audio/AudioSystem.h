#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioRecorder.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace ff {

class AudioClip;
class AudioSource;
class GameObject;
class World;

// The world's sound: what every source plays, the listener's volume and pause, the record of
// events, and the mix.
//
// Where a sound is (its time, whether it has ended) follows the world's real clock: it is
// brought up to date whenever someone asks and at the end of every frame, so a test stepping
// exact frames sees exact positions, and a clip that ends is reported in the frame it ends.
// Mix() renders what plays from a cursor of its own that follows the same sounds; the player
// calls it on the main thread after each frame for as many frames as the device needs, and
// the cursor is put back on the clock when the two drift apart (no mixing for a while, a seek).
class AudioSystem : public WorldSystem {
public:
    static constexpr SystemOrder kOrder{kPhaseAfterLateUpdate, 700, "audio"};  // see World.h
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    // ---- the listener ----
    [[nodiscard]] float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);  // kept within 0..1
    [[nodiscard]] bool listenerPaused() const { return listenerPaused_; }
    void SetListenerPaused(bool paused);

    // ---- for AudioSource ----
    void Play(AudioSource& source, bool warnWithoutClip);
    void PlayOneShot(AudioSource& source, AudioClip* clip, float volumeScale);
    void Pause(AudioSource& source);
    void UnPause(AudioSource& source);
    void Stop(AudioSource& source);
    [[nodiscard]] bool IsPlaying(const AudioSource& source);
    [[nodiscard]] float TimeOf(const AudioSource& source);
    void SetTime(AudioSource& source, float seconds);
    [[nodiscard]] float GainOf(const AudioSource& source, float scale) const;

    // ---- output ----
    static constexpr int kOutputChannels = 2;
    // Interleaved stereo floats (`frames` × kOutputChannels values) at kAudioSampleRate, within
    // -1..1. The same mono mix goes to both channels.
    void Mix(float* out, int frames);
    // Sounds playing or held (paused sounds included).
    [[nodiscard]] int voiceCount() const { return static_cast<int>(voices_.size()); }

    [[nodiscard]] AudioRecorder& recorder() { return recorder_; }
    [[nodiscard]] const AudioRecorder& recorder() const { return recorder_; }

    void AfterLateUpdate() override { Sync(); }
    void ObjectRemoved(GameObject& object) override;

private:
    struct Voice {
        Ref<AudioSource> source;
        Ref<AudioClip> clip;
        bool oneShot = false;
        bool paused = false;  // by the source's Pause
        float scale = 1;      // PlayOneShot's volume scale
        double position = 0;  // in samples, on the world's clock
        double cursor = 0;    // in samples, where the next Mix goes on from
        float lastGain = -1;  // gain at the end of the last Mix; changes are ramped from it
    };

    void Sync();
    // Pause and UnPause: every sound of the source, its one-shots too.
    void SetPaused(AudioSource& source, bool paused);
    [[nodiscard]] bool Held(const Voice& voice) const;
    [[nodiscard]] bool Loops(const Voice& voice) const;
    Voice* MainVoice(const AudioSource& source);
    void Record(AudioEventKind kind, const AudioSource* source, const AudioClip* clip, double position,
                float gain);
    [[nodiscard]] std::string NameOf(const AudioSource& source) const;
    void Warn(const AudioSource& source, const std::string& what);

    World& world_;
    float listenerVolume_ = 1;
    bool listenerPaused_ = false;
    int64_t syncedUs_ = 0;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
    AudioRecorder recorder_;
};

}  // namespace ff
