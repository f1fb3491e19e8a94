/*
 * Keeps a list of voices, at most one main voice per source plus its one-shots, and moves them
 * along the world's real clock. Calls that start, pause, stop, seek or query a source run Sync
 * first, so they act on present positions and not on a voice that has already ended. Starts,
 * pauses, stops and ends go to the recorder. Mix reads the same voices but steps its own cursor
 * through the clip data, then adds them up in a scratch buffer at the gain GainOf gives.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace ff {

namespace {

// Beyond this the mix cursor is put back on the clock: a quarter second is more than any
// frame the player mixes, and less than anyone would hear as late.
constexpr double kResyncSamples = kAudioSampleRate / 4.0;

float Clamp01(float v) {
    return v > 0 ? (v < 1 ? v : 1) : 0;  // NaN gives 0
}
// A zero, negative or NaN pitch gives 0, which keeps a sound where it is without ending it.
double PitchOf(const AudioSource& s) {
    return s.pitch > 0 ? (s.pitch < 3 ? s.pitch : 3) : 0;
}

}  // namespace

// The clock starts at the present, so the first Sync does not count time from before the system
// existed.
AudioSystem::AudioSystem(World& world) : world_(world), syncedUs_(world.time().realNowUs()) {}
AudioSystem::~AudioSystem() = default;

// ---------------------------------------------------------------------------- the listener

void AudioSystem::SetListenerVolume(float volume) {
    // Clamp01 would turn NaN into silence; refusing it here keeps the volume that was set before.
    if (std::isnan(volume)) {
        world_.log().Error("the audio listener's volume cannot be set to a value that is not a number");
        return;
    }
    listenerVolume_ = Clamp01(volume);
}

void AudioSystem::SetListenerPaused(bool paused) {
    if (paused == listenerPaused_) return;
    // On release, the same call uses up the held time while the flag is still set, so the length
    // of the pause is not added to the held positions.
    Sync();  // held sounds stop where they are now, not where the next frame would put them
    listenerPaused_ = paused;
    Record(paused ? AudioEventKind::ListenerPause : AudioEventKind::ListenerUnPause, nullptr, nullptr, 0, 0);
}

// ---------------------------------------------------------------------------- the clock

bool AudioSystem::Held(const Voice& v) const {
    // The listener's hold is worked out here and not written to the voice's own `paused`, so
    // releasing the listener does not resume a source that was paused by itself.
    return listenerPaused_ && !v.source->ignoreListenerPause;
}

bool AudioSystem::Loops(const Voice& v) const {
    // A one-shot ends with its clip even when its source loops.
    return !v.oneShot && v.source->loop;
}

void AudioSystem::Sync() {
    const int64_t now = world_.time().realNowUs();
    // If the clock reads earlier than last time, no time is counted and positions do not run
    // backwards.
    const int64_t elapsedUs = now > syncedUs_ ? now - syncedUs_ : 0;
    syncedUs_ = now;
    // Erasing shifts the next voice into slot i, so i moves on only when a voice stays. After an
    // erase `v` no longer means the same voice, hence the `continue` each time.
    for (std::size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        AudioSource* source = v.source.get();
        AudioClip* clip = v.clip.get();
        if (source == nullptr || clip == nullptr) {  // gone without a Stop: nothing left to tell
            voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // The source was given another clip, or none, while this one was playing. The Stop event
        // names the old clip, which the source no longer knows.
        if (!v.oneShot && source->clip.get() != clip) {
            Record(AudioEventKind::Stop, source, clip, v.position, GainOf(*source, v.scale));
            voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (elapsedUs > 0 && !v.paused && !Held(v)) {
            // Microseconds become samples: 20000 µs at pitch 1.5 moves the position by 0.03 ×
            // kAudioSampleRate.
            v.position += static_cast<double>(elapsedUs) * 1e-6 * kAudioSampleRate * PitchOf(*source);
            const auto length = static_cast<double>(clip->samples());
            if (v.position >= length) {
                // The overshoot is kept so that a loop stays in time: position 2300 in a clip of
                // 1000 samples becomes 300. An empty clip cannot be wrapped, so it ends even when
                // looping.
                if (Loops(v) && length > 0) {
                    v.position = std::fmod(v.position, length);
                } else {
                    // The end is reported at the clip's length, not at the overshoot, which
                    // depends on when Sync happened to run.
                    Record(AudioEventKind::End, source, clip, length, GainOf(*source, v.scale));
                    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
            }
        }
        ++i;
    }
}

// ---------------------------------------------------------------------------- sources

AudioSystem::Voice* AudioSystem::MainVoice(const AudioSource& source) {
    // The pointer is into voices_, so adding or erasing a voice, Sync included, can leave it
    // dangling. Look it up after Sync and use it before the list changes.
    for (Voice& v : voices_)
        if (!v.oneShot && v.source.get() == &source) return &v;
    return nullptr;
}

// Three cases: without a main voice a new one is added, a paused one goes on from its position,
// and one that is already playing starts again from 0.
void AudioSystem::Play(AudioSource& source, bool warnWithoutClip) {
    if (!source.isActiveAndEnabled() || source.destroying() || source.gameObject().destroying()) {
        Warn(source, "cannot play: the source is disabled or its object inactive");
        return;
    }
    AudioClip* clip = source.clip.get();
    if (clip == nullptr) {
        if (warnWithoutClip) Warn(source, "has no clip to play");
        return;
    }
    // Must come before the lookup: it may drop a main voice that has ended or whose clip was
    // replaced, and then this call starts a new one.
    Sync();
    Voice* main = MainVoice(source);
    // Read before the loop below clears the flag it depends on.
    const bool resumes = main != nullptr && main->paused;
    // Paused one-shots resume with the source, also when its own clip was not playing.
    if (main == nullptr || resumes)
        for (Voice& v : voices_)
            if (v.source.get() == &source) v.paused = false;
    if (resumes) {  // where it was
        Record(AudioEventKind::Play, &source, clip, main->position, GainOf(source, 1));
        return;
    }
    if (main == nullptr) {
        voices_.push_back(Voice{});
        main = &voices_.back();
        main->source = &source;
        main->clip = clip;
    }
    main->position = 0;
    // A restart within the first quarter second would pass for small drift in Mix, which would
    // then go on from the old cursor, so the cursor is reset too. The negative gain makes the next
    // mix start at the full target instead of ramping from the old level.
    main->cursor = 0;
    main->lastGain = -1;
    Record(AudioEventKind::Play, &source, clip, 0, GainOf(source, 1));
}

void AudioSystem::PlayOneShot(AudioSource& source, AudioClip* clip, float volumeScale) {
    if (!source.isActiveAndEnabled() || source.destroying() || source.gameObject().destroying()) {
        Warn(source, "cannot play a one-shot: the source is disabled or its object inactive");
        return;
    }
    if (clip == nullptr) {
        Warn(source, "was given no clip to play as a one-shot");
        return;
    }
    // Brings the clock up to now before the voice is added, so time from before its start is not
    // counted to it.
    Sync();
    Voice v;
    v.source = &source;
    v.clip = clip;
    v.oneShot = true;
    v.scale = Clamp01(volumeScale);
    voices_.push_back(std::move(v));
    // `v` has been moved from, so the scale is read from the stored voice.
    Record(AudioEventKind::PlayOneShot, &source, clip, 0, GainOf(source, voices_.back().scale));
}

void AudioSystem::Pause(AudioSource& source) {
    SetPaused(source, true);
}

void AudioSystem::UnPause(AudioSource& source) {
    SetPaused(source, false);
}

void AudioSystem::SetPaused(AudioSource& source, bool paused) {
    Sync();
    const Voice* first = nullptr;  // the source's own clip if it sounds, else its first one-shot
    // Only voices whose flag really changes count, so pausing a paused source records nothing, and
    // one call records one event however many sounds it affects.
    for (Voice& v : voices_)
        if (v.source.get() == &source && v.paused != paused) {
            v.paused = paused;
            if (first == nullptr || !v.oneShot) first = &v;
        }
    if (first != nullptr)
        Record(paused ? AudioEventKind::Pause : AudioEventKind::UnPause, &source, first->clip.get(),
               first->position, GainOf(source, 1));
}

void AudioSystem::Stop(AudioSource& source) {
    Sync();
    bool any = false;
    double position = 0;
    AudioClip* clip = nullptr;
    for (std::size_t i = 0; i < voices_.size();) {
        if (voices_[i].source.get() != &source) {
            ++i;
            continue;
        }
        // The one event describes the main voice wherever it stands in the list, or the first
        // one-shot if there is no main voice. The details are copied before the erase below
        // removes them.
        if (!any || !voices_[i].oneShot) {
            clip = voices_[i].clip.get();
            position = voices_[i].position;
        }
        any = true;
        voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (any) Record(AudioEventKind::Stop, &source, clip, position, GainOf(source, 1));
}

bool AudioSystem::IsPlaying(const AudioSource& source) {
    Sync();
    for (const Voice& v : voices_)
        if (v.source.get() == &source && !v.paused) return true;
    return false;
}

float AudioSystem::TimeOf(const AudioSource& source) {
    Sync();
    // One-shots have no say in the time; a source that plays only one-shots reports 0.
    const Voice* main = MainVoice(source);
    return main == nullptr ? 0 : static_cast<float>(main->position / kAudioSampleRate);
}

void AudioSystem::SetTime(AudioSource& source, float seconds) {
    Sync();
    Voice* main = MainVoice(source);
    // NaN would pass through the clamp below and spoil the position for good.
    if (main == nullptr || !std::isfinite(seconds)) return;
    // A seek past the end lands on the last sample, so the seek itself does not end the sound. The
    // max keeps the range valid for an empty clip, where the last index would be -1.
    const auto last = static_cast<double>(std::max(0, main->clip->samples() - 1));
    main->position = std::clamp(static_cast<double>(seconds) * kAudioSampleRate, 0.0, last);
    // Mix leaves a small drift alone, so a short seek would not be heard unless the cursor moved
    // as well.
    main->cursor = main->position;
}

// Volume 0.5, scale 0.5 and listener volume 0.8 give 0.2, and a group at -20 dB makes that 0.02. A
// group above 0 dB can lift the result over 1; Mix limits the sum at the end.
float AudioSystem::GainOf(const AudioSource& source, float scale) const {
    if (source.mute) return 0;
    float gain = Clamp01(source.volume) * Clamp01(scale);
    if (!source.ignoreListenerVolume) gain *= listenerVolume_;
    if (const AudioMixerGroup* group = source.outputAudioMixerGroup.get()) gain *= group->gain();
    return gain;
}

// Drops the voices of the object without recording a Stop, along with any whose source is already
// gone.
void AudioSystem::ObjectRemoved(GameObject& object) {
    std::erase_if(voices_, [&](const Voice& v) {
        const AudioSource* s = v.source.get();
        return s == nullptr || &s->gameObject() == &object;
    });
}

// ---------------------------------------------------------------------------- the mix

void AudioSystem::Mix(float* out, int frames) {
    if (out == nullptr || frames <= 0) return;
    Sync();
    const auto n = static_cast<std::size_t>(frames);
    scratch_.assign(n, 0.0f);
    for (Voice& v : voices_) {
        const AudioSource& source = *v.source;  // Sync dropped the voices whose source is gone
        const std::vector<float>& data = v.clip->data();
        const auto length = static_cast<double>(data.size());
        // A skipped voice keeps its cursor and last gain, so it picks up from there when it sounds
        // again.
        if (v.paused || Held(v) || data.empty()) continue;
        const bool loops = Loops(v);
        const float target = GainOf(source, v.scale);
        // A negative last gain marks a voice that has not been mixed yet: it starts at its target,
        // so the clip's opening is not faded in.
        const float start = v.lastGain < 0 ? target : v.lastGain;
        // The ramp below reaches the target on the last sample, which makes it the next buffer's
        // start. From 0.2 to 1 over four samples the gains are 0.4, 0.6, 0.8 and 1.
        v.lastGain = target;

        double drift = std::abs(v.cursor - v.position);
        // In a loop the shorter way round counts: with length 1000, cursor 990 and position 10 the
        // drift is 20, not 980. Otherwise a voice could be resynced just for wrapping a little
        // before the clock did.
        if (loops) drift = std::min(drift, length - drift);
        if (drift > kResyncSamples) v.cursor = v.position;

        const double step = PitchOf(source);
        double cursor = v.cursor;
        for (std::size_t i = 0; i < n; ++i) {
            // A clip that does not loop leaves the rest of the buffer as it is. The voice is not
            // removed here; Sync does that when the clock reaches the end.
            if (cursor >= length) {
                if (!loops) break;
                cursor = std::fmod(cursor, length);
            }
            const auto at = static_cast<std::size_t>(cursor);
            const double frac = cursor - static_cast<double>(at);
            double s = data[at];
            if (frac > 0) {
                // Between samples the value is interpolated: a quarter of the way from 0.2 to 0.6
                // gives 0.3. The last sample leads into the first one of a loop, or into silence.
                const double next = at + 1 < data.size() ? data[at + 1] : (loops ? data[0] : 0.0f);
                s += (next - s) * frac;
            }
            // A change of gain is spread over the buffer instead of jumping (a slider being dragged).
            const float g = start == target ? target
                                            : start + (target - start) * static_cast<float>(i + 1) /
                                                          static_cast<float>(n);
            scratch_[i] += static_cast<float>(s) * g;
            cursor += step;
        }
        v.cursor = cursor;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Limited after the voices are summed, since several that are each within range can add up
        // to more than 1.
        const float s = std::clamp(scratch_[i], -1.0f, 1.0f);
        out[2 * i] = s;
        out[2 * i + 1] = s;
    }
}

// ---------------------------------------------------------------------------- records

std::string AudioSystem::NameOf(const AudioSource& source) const {
    std::string name = source.gameObject().path();
    int index = 0;
    // Tells several sources on one object apart: the first has the bare path, the second gets
    // "#1", the third "#2". The number follows component order, so reordering components changes
    // the recorded names.
    for (const auto& c : source.gameObject().components()) {
        if (c.get() == &source) break;
        if (dynamic_cast<const AudioSource*>(c.get()) != nullptr) ++index;
    }
    if (index > 0) name += "#" + std::to_string(index);
    return name;
}

void AudioSystem::Record(AudioEventKind kind, const AudioSource* source, const AudioClip* clip,
                         double position, float gain) {
    // Positions come in as samples and are stored as seconds. Listener events pass null for source
    // and clip, which leaves both names empty.
    AudioEvent e;
    e.kind = kind;
    if (source != nullptr) e.source = NameOf(*source);
    if (clip != nullptr) e.clip = clip->id();
    e.position = static_cast<float>(position / kAudioSampleRate);
    e.gain = gain;
    e.gameTime = static_cast<double>(world_.time().scaledNowUs()) * 1e-6;
    e.realTime = static_cast<double>(world_.time().realNowUs()) * 1e-6;
    e.frame = world_.time().frameCount();
    recorder_.Record(std::move(e));
}

void AudioSystem::Warn(const AudioSource& source, const std::string& what) {
    world_.log().Warning("AudioSource on " + source.gameObject().DebugName() + " " + what);
}

}  // namespace ff
