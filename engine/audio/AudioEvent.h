#pragma once

#include <string>

namespace ff {

enum class AudioEventKind { Play, PlayOneShot, Pause, UnPause, Stop, End, ListenerPause, ListenerUnPause };

// "play", "oneshot", "pause", "unpause", "stop", "end", "listener pause", "listener unpause".
const char* AudioEventKindName(AudioEventKind kind);

// One thing that happened to the sound, as the recorder keeps it.
struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    std::string source;  // the source's object path, "#1" after it for the second source there
    std::string clip;    // clip id ("" for listener events or a clip made without one)
    float position = 0;  // seconds into the clip when it happened
    float gain = 0;      // the source's effective volume at that moment
    double gameTime = 0;
    double realTime = 0;
    int frame = 0;
};

}  // namespace ff
