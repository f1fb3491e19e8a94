/*
 * Runs audio sources in a headless world and checks what would be heard: the gain a voice ends up
 * with, how far its clip has run, and which events are recorded. The tests build a world around a
 * small library of clips and mixer groups, load a scene or add a source in code, and move time on
 * with Step, which carries clips forward. Results are read back from the source itself, from the
 * recorder's ordered event lines and from the log.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace ff {
namespace {

// Effective gain is the source's volume times the listener's volume times the group's gain. A
// group at -6 dB has a gain of 10^(-6/20) = 0.501187, so with the source at 1 and the listener at
// 0.5 the row expects 0.5 * 0.501187. Ignoring the listener drops its factor, but mute still gives
// 0.
TEST(AudioSourceTest, TheListenersVolumeAndPauseReachASourceUnlessItIgnoresThem) {
    struct Case {
        const char* name;
        float volume;
        bool mute;
        bool ignoreVolume;
        bool ignorePause;
        float listenerVolume;
        bool listenerPaused;
        const char* group;
        float gain;     // effective volume
        float seconds;  // where the clip is after 0.1 s
    };
    const Case cases[] = {
        {"plain", 0.5f, false, false, false, 1, false, nullptr, 0.5f, 0.1f},
        {"listener silent", 0.5f, false, false, false, 0, false, nullptr, 0, 0.1f},
        {"listener silent, ignored", 0.5f, false, true, false, 0, false, nullptr, 0.5f, 0.1f},
        {"listener at half", 0.5f, false, false, false, 0.5f, false, nullptr, 0.25f, 0.1f},
        {"listener paused", 1, false, false, false, 1, true, nullptr, 1, 0},
        {"listener paused, ignored", 1, false, false, true, 1, true, nullptr, 1, 0.1f},
        {"both ignored", 0.8f, false, true, true, 0, true, nullptr, 0.8f, 0.1f},
        {"muted even when ignoring", 1, true, true, false, 1, false, nullptr, 0, 0.1f},
        {"group at -6 dB", 1, false, false, false, 0.5f, false, "mixers/Main/Sfx", 0.5f * 0.501187f, 0.1f},
        {"group at 0 dB", 0.8f, false, true, false, 0, false, "mixers/Main/Music", 0.8f, 0.1f},
        {"volume beyond 1 counts as 1", 3, false, false, false, 1, false, nullptr, 1, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioWorld w;
        AudioSource* s = w.world().CreateGameObject("S")->AddComponent<AudioSource>();
        s->clip = w.assets().Get<AudioClip>("clips/Beep");
        s->volume = c.volume;
        s->mute = c.mute;
        s->ignoreListenerVolume = c.ignoreVolume;
        s->ignoreListenerPause = c.ignorePause;
        s->outputAudioMixerGroup = c.group ? w.assets().Get<AudioMixerGroup>(c.group) : nullptr;
        // Play comes before the listener changes, so each row shows that a voice already running
        // follows them.
        s->Play();
        AudioListener::SetVolume(c.listenerVolume);
        AudioListener::SetPause(c.listenerPaused);
        w.Step(0.1);
        EXPECT_NEAR(s->effectiveVolume(), c.gain, 1e-5f);
        EXPECT_FLOAT_EQ(s->time(), c.seconds);
        // Silence, mute and a listener pause do not end a source: it still counts as playing, even
        // where its time stays at 0.
        EXPECT_TRUE(s->isPlaying());
    }
}

TEST(AudioSourceTest, TheListenersVolumeStaysWithin0And1) {
    AudioWorld w;
    AudioListener::SetVolume(7);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::SetVolume(-1);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    // The volume is already 0 from the call above, so it reads 0 after the NaN too; the log line
    // is what shows that the value was turned away.
    AudioListener::SetVolume(std::nanf(""));
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_TRUE(
        w.log().Contains("the audio listener's volume cannot be set to a value that is not a number"));
}

TEST(AudioSourceTest, ListenerPauseHoldsSourcesThatDoNotIgnoreItAndResumesThemWhereTheyWere) {
    AudioWorld w;
    ASSERT_TRUE(w.LoadAudioScene()) << w.errors();
    AudioSource* music = w.Source("/Music");
    AudioSource* sting = w.Source("/Sting");
    sting->Play();
    w.Step(0.1, 2);
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
    w.Step(0.1, 3);
    EXPECT_FLOAT_EQ(sting->time(), 0.2f);
    EXPECT_TRUE(sting->isPlaying());  // held, not stopped
    // The music ignores the pause and serves as a clock: two steps and three held ones put it at
    // 0.5 s while the sting still stands at 0.2 s.
    EXPECT_FLOAT_EQ(music->time(), 0.5f);
    AudioListener::SetPause(false);
    w.Step(0.1);
    EXPECT_FLOAT_EQ(sting->time(), 0.3f);
    EXPECT_FLOAT_EQ(music->time(), 0.6f);
    // The pause is recorded once for the listener, not once for each source it holds.
    EXPECT_EQ(w.audio().recorder().Count(AudioEventKind::ListenerPause), 1u);
    EXPECT_EQ(w.audio().recorder().Count(AudioEventKind::ListenerUnPause), 1u);
    // The held time did not count towards the sting's end.
    w.Step(0.1);
    // The sting has run 0.2 + 0.1 + 0.1 = 0.4 s of its 0.5 s here, though 0.7 s have passed since
    // Play. The next step brings it to its end.
    EXPECT_TRUE(sting->isPlaying());
    w.Step(0.1);
    EXPECT_FALSE(sting->isPlaying());
}

TEST(AudioSourceTest, ClipEndStopsASourceButNotALoopingOneAndGameTimeDoesNotMatter) {
    AudioWorld w;
    ASSERT_TRUE(w.LoadAudioScene()) << w.errors();
    AudioSource* sting = w.Source("/Sting");  // 0.5 s
    AudioSource* hum = w.Source("/Hum");      // 0.1 s, looping
    w.Find("/Hum")->SetActive(true);
    sting->Play();
    // With the time scale at 0, game time stands still, yet clips go on because they follow real
    // time.
    ASSERT_TRUE(w.world().time().SetTimeScale(0));
    w.Step(0.1, 4);
    EXPECT_TRUE(sting->isPlaying());
    EXPECT_FLOAT_EQ(sting->time(), 0.4f);
    w.Step(0.1);
    EXPECT_FALSE(sting->isPlaying());
    EXPECT_EQ(sting->time(), 0.0f);
    w.Step(0.05);
    EXPECT_TRUE(hum->isPlaying());
    // The hum has run for 0.55 s: five full rounds of its 0.1 s clip and 0.05 s of a sixth. The
    // tolerance takes up rounding from the wraps.
    EXPECT_NEAR(hum->time(), 0.05f, 1e-6f);

    const AudioEvent* end = w.audio().recorder().Last("/Sting");
    ASSERT_NE(end, nullptr);
    // Frame 6 is the load frame plus five steps. Game time stays at the load frame's 0.020 s while
    // real time reaches 0.020 + 0.5. The event keeps the end position, 0.5 s, although time() is
    // back at 0.
    EXPECT_EQ(AudioRecorder::Describe(*end),
              "frame 6, game 0.020 s, real 0.520 s: end /Sting clips/Beep at 0.500 s, gain 1.000");

    // Turning loop off lets the looping one run out at its next end.
    hum->loop = false;
    // From 0.05 s, another 0.1 s crosses the clip's end at 0.1 s.
    w.Step(0.1);
    EXPECT_FALSE(hum->isPlaying());
}

TEST(AudioSourceTest, TheRecorderTellsASequence) {
    AudioWorld w;
    ASSERT_TRUE(w.LoadAudioScene()) << w.errors();
    AudioSource* music = w.Source("/Music");
    AudioSource* sting = w.Source("/Sting");
    w.Step(0.25);
    // The level fails: the sting plays and the music pauses.
    sting->Play();
    music->Pause();
    EXPECT_FALSE(music->isPlaying());
    w.Step(0.1);
    EXPECT_FLOAT_EQ(music->time(), 0.25f);
    // The one-shot sounds beside the sting's own clip: the click's end is recorded, and Beep runs
    // on until the clip is changed below.
    sting->PlayOneShot(w.assets().Get<AudioClip>("clips/Click"), 0.5f);
    w.Step(0.1);    // the click is 0.1 s long
    music->Play();  // resumes
    sting->clip = w.assets().Get<AudioClip>("clips/Click");
    EXPECT_FALSE(sting->isPlaying());  // another clip stops it
    sting->Play();
    w.Find("/Sting")->SetActive(false);
    w.Find("/Hum")->SetActive(true);
    // Destroy takes effect in the next Step, which is why the hum's stop line comes after the
    // music's although this call comes first.
    w.world().Destroy(w.Find("/Hum"));
    music->Stop();
    music->Stop();  // nothing left to stop: no second line
    w.Step(0.1);

    EXPECT_EQ(w.lines(), (std::vector<std::string>{
                             "play /Music clips/Tune",
                             "play /Sting clips/Beep",
                             "pause /Music clips/Tune",
                             "oneshot /Sting clips/Click",
                             "end /Sting clips/Click",
                             "play /Music clips/Tune",
                             "stop /Sting clips/Beep",
                             "play /Sting clips/Click",
                             "stop /Sting clips/Click",
                             "play /Hum clips/Click",
                             "stop /Music clips/Tune",
                             "stop /Hum clips/Click",
                         }));
    const auto& events = w.audio().recorder().events();
    EXPECT_FLOAT_EQ(events[5].position, 0.25f);  // where the music was paused
    EXPECT_FLOAT_EQ(events[3].gain, 0.5f);       // the one-shot's volume scale
    EXPECT_DOUBLE_EQ(events[4].realTime, 0.47);  // load frame 0.02 + 0.25 + 0.1 + 0.1
    // A one-shot has its own event kind, so just the two Play calls count here.
    EXPECT_EQ(w.audio().recorder().Count(AudioEventKind::Play, "/Sting"), 2u);
    EXPECT_EQ(w.audio().voiceCount(), 0);

    // A second source on one object is told apart as in scene references.
    w.audio().recorder().Clear();
    GameObject* two = w.world().CreateGameObject("Two");
    two->AddComponent<AudioSource>();
    AudioSource* second = two->AddComponent<AudioSource>();
    second->clip = w.assets().Get<AudioClip>("clips/Beep");
    second->Play();
    // The suffix is the source's index on its object, counted from 0. The first source has no clip
    // and leaves no line.
    EXPECT_EQ(w.lines(), (std::vector<std::string>{"play /Two#1 clips/Beep"}));
}

TEST(AudioSourceTest, PlayOnAwakeAgainOnEachActivationAndDestroyingTheSourceStopsIt) {
    AudioWorld w;
    ASSERT_TRUE(w.LoadAudioScene()) << w.errors();
    GameObject* hum = w.Find("/Hum");
    AudioSource* source = w.Source("/Hum");
    EXPECT_FALSE(source->isPlaying());
    hum->SetActive(true);
    w.Step(0.05);
    EXPECT_TRUE(source->isPlaying());
    hum->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    hum->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    // SetActive starts the source within the call, with no Step, and from the beginning rather
    // than from where it was cut off.
    EXPECT_EQ(source->time(), 0.0f);
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->SetEnabled(true);
    w.world().Destroy(source);
    w.Step();
    EXPECT_EQ(w.audio().voiceCount(), 1);  // the music
    // The three stops come from deactivating, disabling and destroying; the source had started
    // again before each of the last two.
    EXPECT_EQ(w.audio().recorder().Count(AudioEventKind::Stop, "/Hum"), 3u);
}

TEST(AudioSourceTest, BadUseIsLoggedAndSkipped) {
    AudioWorld w;
    ASSERT_TRUE(w.LoadAudioScene()) << w.errors();
    AudioSource* sting = w.Source("/Sting");
    sting->clip = nullptr;
    sting->Play();
    sting->PlayOneShot(nullptr);
    EXPECT_TRUE(w.log().Contains("AudioSource on '/Sting' has no clip to play"));
    EXPECT_TRUE(w.log().Contains("AudioSource on '/Sting' was given no clip to play as a one-shot"));
    w.Source("/Hum")->Play();  // its object is inactive
    EXPECT_TRUE(
        w.log().Contains("AudioSource on '/Hum' cannot play: the source is disabled or its object inactive"));
    EXPECT_EQ(w.audio().recorder().Count(AudioEventKind::Play), 1u);  // the music only

    // Out-of-range numbers in a scene are load errors.
    w.AddScene("Loud", R"({"objects": [{"name": "L", "components": [{"type": "AudioSource",
        "fields": {"volume": 1.5, "pitch": -1}}]}]})");
    // A volume above 1 in a scene file is refused, whereas the same field set to 3 in code counts
    // as 1. One load reports both bad fields.
    EXPECT_FALSE(w.Load("Loud"));
    EXPECT_TRUE(w.log().Contains("'volume' must be between 0 and 1")) << w.errors();
    EXPECT_TRUE(w.log().Contains("'pitch' must be between 0 and 3")) << w.errors();
}

}  // namespace
}  // namespace ff
