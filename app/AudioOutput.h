#pragma once

#include <SDL.h>

#include <vector>

namespace ff {
class AudioSystem;
class Log;
}  // namespace ff

namespace ff::app {

// The sound card, fed from the main thread: after each frame the mixer renders as much as
// keeps about kQueuedSeconds waiting in the device's queue. Without a device (no sound
// server, as on CI) every call does nothing and the game runs silent.
class AudioOutput {
public:
    static constexpr double kQueuedSeconds = 0.05;  // about three frames at 60 per second

    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default device for the mixer's rate in stereo floats. False (logged as a debug
    // line, not an error) when there is none.
    bool Open(Log& log);
    [[nodiscard]] bool open() const { return device_ != 0; }

    // Tops the queue up from the mixer.
    void Feed(AudioSystem& audio);
    // Stops (and drops what is queued) or restarts the sound, as the window goes out of focus.
    void SetPaused(bool paused);

    // Frames to mix so that `queued` frames become `target`; none when enough wait already.
    [[nodiscard]] static int FramesToMix(int queued, int target);

private:
    SDL_AudioDeviceID device_ = 0;
    int targetFrames_ = 0;
    std::vector<float> buffer_;
};

}  // namespace ff::app
