#include "app/AudioOutput.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Log.h"

namespace ff::app {

namespace {
constexpr int kBytesPerFrame = AudioSystem::kOutputChannels * static_cast<int>(sizeof(float));
}

AudioOutput::~AudioOutput() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (device_ != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOutput::Open(Log& log) {
    // No sound server to talk to and no sound card: asking anyway only fills the terminal
    // with the sound library's complaints.
    std::error_code ec;
    const bool server = std::getenv("XDG_RUNTIME_DIR") != nullptr || std::getenv("PULSE_SERVER") != nullptr;
    if (std::getenv("SDL_AUDIODRIVER") == nullptr && !server && !std::filesystem::exists("/dev/snd", ec)) {
        log.Debug("no sound server or card; the game runs silent");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.Debug(std::string("no audio (") + SDL_GetError() + "); the game runs silent");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(AudioSystem::kOutputChannels);
    want.samples = 512;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to what the device takes, the mixer keeps its format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        log.Debug(std::string("no audio device (") + SDL_GetError() + "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The queue holds the wanted time on top of one device buffer, so the card never runs dry
    // between two frames.
    targetFrames_ = static_cast<int>(kQueuedSeconds * kAudioSampleRate) + static_cast<int>(want.samples);
    log.Debug("audio: " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") +
              ", " + std::to_string(have.freq) + " Hz on the device");
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

int AudioOutput::FramesToMix(int queued, int target) {
    return queued >= target ? 0 : target - queued;
}

void AudioOutput::Feed(AudioSystem& audio) {
    if (device_ == 0) return;
    int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / kBytesPerFrame);
    int frames = FramesToMix(queued, targetFrames_);
    if (frames == 0) return;
    buffer_.resize(static_cast<std::size_t>(frames) * AudioSystem::kOutputChannels);
    audio.Mix(buffer_.data(), frames);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(frames * kBytesPerFrame));
}

void AudioOutput::SetPaused(bool paused) {
    if (device_ == 0) return;
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    // What waited would play late after the pause; the mixer picks up from the clock instead.
    if (paused) SDL_ClearQueuedAudio(device_);
}

}  // namespace ff::app
