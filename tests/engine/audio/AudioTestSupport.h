#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/HeadlessWorld.h"

namespace ff {

// Clips, a mixer with two exposed parameters and two groups.
inline constexpr const char* kAudioLibrary = R"({"assets": [
  {"id": "clips/Beep", "kind": "AudioClip", "fields": {"definition": "tone freq 440 seconds 0.5"}},
  {"id": "clips/Click", "kind": "AudioClip", "fields": {"definition": "tone freq 880 seconds 0.1 wave square"}},
  {"id": "clips/Tune", "kind": "AudioClip", "fields": {"definition": "loop tempo 120 notes C4 E4 G4 -"}},
  {"id": "mixers/Main", "kind": "AudioMixer", "fields": {"parameters": [
    {"name": "Music", "value": 0}, {"name": "BG_Sound", "value": -6}]}},
  {"id": "mixers/Main/Music", "kind": "AudioMixerGroup",
   "fields": {"mixer": "mixers/Main", "volumeParameter": "Music"}},
  {"id": "mixers/Main/Sfx", "kind": "AudioMixerGroup",
   "fields": {"mixer": "mixers/Main", "volumeParameter": "BG_Sound"}}
]})";

// A music source that ignores the listener, a sting that does not, and a looping effect.
inline constexpr const char* kAudioScene = R"({"objects": [
  {"name": "Music", "components": [{"type": "AudioSource", "fields": {"clip": "clips/Tune", "loop": true,
    "ignoreListenerVolume": true, "ignoreListenerPause": true, "outputAudioMixerGroup": "mixers/Main/Music"}}]},
  {"name": "Sting", "components": [{"type": "AudioSource", "fields": {"clip": "clips/Beep", "playOnAwake": false}}]},
  {"name": "Hum", "active": false, "components": [{"type": "AudioSource", "fields": {"clip": "clips/Click",
    "loop": true}}]}
]})";

inline HeadlessWorld::Options NoLibraries() {
    HeadlessWorld::Options o;
    o.loadLibraries = false;
    return o;
}

// A headless world with the library above and the scene "Audio" loaded.
class AudioWorld : public HeadlessWorld {
public:
    AudioWorld() : HeadlessWorld(NoLibraries()) {
        std::vector<std::string> problems = AddLibrary("library/audio.json", kAudioLibrary);
        EXPECT_TRUE(problems.empty()) << errors();
    }
    bool LoadAudioScene(const char* json = kAudioScene) {
        AddScene("Audio", json);
        return Load("Audio");
    }
    AudioSystem& audio() { return world().GetSystem<AudioSystem>(); }
    AudioSource* Source(const char* path) { return Get<AudioSource>(path); }
    std::vector<std::string> lines() { return audio().recorder().Lines(); }
};

// A clip made in code, so a test knows every sample.
inline AudioClip* AddSamples(HeadlessWorld& w, const std::string& id, std::vector<float> samples) {
    auto clip = std::make_unique<AudioClip>();
    clip->SetId(id);
    clip->SetSamples(std::move(samples));
    return static_cast<AudioClip*>(w.assets().Add(std::move(clip)));
}

}  // namespace ff
