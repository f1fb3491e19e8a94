#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/ClipSynth.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace ff {

// Runs a test's action from Update or OnDestroy of an object.
class AudioAbuseProbe : public Behaviour {
    FF_CLASS(AudioAbuseProbe, Behaviour)
public:
    std::function<void(AudioAbuseProbe&)> onUpdate, onDestroy;
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy(*this);
    }
};
FF_REGISTER(AudioAbuseProbe) {}

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

AudioSource* MakeSource(AudioWorld& w, const char* name, const char* clip = "clips/Beep") {
    auto* s = w.world().CreateGameObject(name)->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = w.assets().Get<AudioClip>(clip);
    return s;
}

// Definitions put together from the words of the form and odd numbers: each builds a clip
// of at most a minute with samples in -1..1, or says what is wrong; none crashes or hangs.
TEST(AudioAbuseTest, DefinitionsFromWordSoupBuildOrSayWhy) {
    const char* words[] = {"tone",    "sweep", "noise",  "loop",   "silence",  "freq",  "from",  "to",
                           "seconds", "wave",  "volume", "attack", "release",  "tempo", "notes", "beat",
                           "repeat",  "sine",  "square", "saw",    "triangle", "C4",    "C#9",   "Bb-1",
                           "-",       ";",     ";;",     "0",      "1",        "0.5",   "-1",    "1e9",
                           "1e-9",    "1e999", "inf",    "nan",    "60",       "400",   "64",    "20",
                           "11025",   "0x10",  "4e1",    "",       "  ",       "\t"};
    // Sound beginnings, so that a good share of them build.
    const char* starts[] = {"tone freq 440 seconds",
                            "sweep from C4 to 20 seconds",
                            "noise seconds",
                            "loop tempo 400 notes C4 - B8 C0",
                            "silence seconds",
                            "loop tempo 20 repeat 64 beat",
                            ""};
    std::mt19937 random(1234);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(words) - 1);
    std::uniform_int_distribution<std::size_t> pickStart(0, std::size(starts) - 1);
    std::uniform_int_distribution<int> length(0, 8);
    for (int i = 0; i < 3000; ++i) {
        std::string definition = std::string(starts[pickStart(random)]) + " ";
        for (int n = length(random); n > 0; --n)
            definition += std::string(words[pick(random)]) + " ";
        std::vector<float> samples;
        const std::string problem = ClipSynth::Build(definition, kAudioSampleRate, samples);
        if (!problem.empty()) {
            ASSERT_TRUE(samples.empty()) << definition;
            continue;
        }
        ASSERT_FALSE(samples.empty()) << definition;
        ASSERT_LE(samples.size(), static_cast<std::size_t>(ClipSynth::kMaxSeconds * kAudioSampleRate))
            << definition;
        for (float v : samples)
            ASSERT_TRUE(v >= -1 && v <= 1) << definition;
    }
}

// A paused source resumes with Play, its one-shots too, whether or not its own clip was
// playing when it was paused.
TEST(AudioAbuseTest, PlayResumesEveryPausedSoundOfTheSource) {
    for (bool mainPlaying : {true, false}) {
        SCOPED_TRACE(mainPlaying ? "clip and one-shot" : "one-shot alone");
        AudioWorld w;
        AudioSource* s = MakeSource(w, "S", "clips/Tune");
        AudioClip* click = w.assets().Get<AudioClip>("clips/Click");
        if (mainPlaying) s->Play();
        s->PlayOneShot(click);
        w.Step(0.02);
        s->Pause();
        EXPECT_FALSE(s->isPlaying());
        s->Play();
        w.Step(0.2);  // past the one-shot's end: it ends only if it was resumed
        EXPECT_EQ(w.audio().voiceCount(), 1) << ::testing::PrintToString(w.lines());
        EXPECT_TRUE(s->isPlaying());
    }
}

// Numbers set in code past the loader's checks: the source plays, mixes and is asked
// without crashing, and the mix stays within -1..1.
TEST(AudioAbuseTest, NumbersOutOfRangeSetInCode) {
    const std::function<void(AudioSource&)> settings[] = {
        [](AudioSource& s) { s.pitch = kNaN; },
        [](AudioSource& s) { s.pitch = -2; },
        [](AudioSource& s) { s.pitch = 1e30f; },
        [](AudioSource& s) { s.volume = kNaN; },
        [](AudioSource& s) { s.volume = -kInf; },
        [](AudioSource& s) { s.SetTime(kNaN); },
        [](AudioSource& s) { s.SetTime(-5); },
        [](AudioSource& s) { s.SetTime(1e30f); },
        [](AudioSource& s) { s.PlayOneShot(s.clip.get(), kNaN); },
        [](AudioSource& s) { s.PlayOneShot(s.clip.get(), -kInf); },
        [](AudioSource& s) { s.clip.get()->SetSamples({}); },
        [](AudioSource& s) {
            s.clip.get()->SetSamples({kNaN, kInf, 0.5f});
        },
        [](AudioSource& s) { s.clip = nullptr; },
    };
    for (bool loop : {false, true}) {
        for (const auto& set : settings) {
            AudioWorld w;
            AudioSource* s = MakeSource(w, "S");
            s->loop = loop;
            s->outputAudioMixerGroup = w.assets().Get<AudioMixerGroup>("mixers/Main/Sfx");
            s->Play();
            w.Step(0.02);
            set(*s);
            std::vector<float> out(2 * 512, 7.0f);
            w.audio().Mix(out.data(), 512);
            w.Step(0.3);
            w.audio().Mix(out.data(), 512);
            for (float v : out)
                ASSERT_TRUE(v >= -1 && v <= 1) << v;
            (void)s->isPlaying();
            (void)s->time();
            EXPECT_TRUE(std::isfinite(s->effectiveVolume()));
        }
    }
}

// Mixer values and group links set in code: a group that is its own parent, a value that is
// huge, a mixer that is not there.
TEST(AudioAbuseTest, MixerGroupsWithBadLinksAndValues) {
    AudioWorld w;
    auto* mixer = w.assets().Get<AudioMixer>("mixers/Main");
    auto* sfx = w.assets().Get<AudioMixerGroup>("mixers/Main/Sfx");
    EXPECT_TRUE(mixer->SetFloat("BG_Sound", 1e30f));
    EXPECT_FLOAT_EQ(sfx->gain(), 10);  // +20 dB at most
    EXPECT_FALSE(mixer->SetFloat("BG_Sound", kInf));
    EXPECT_TRUE(mixer->SetFloat("BG_Sound", -1e30f));
    EXPECT_EQ(sfx->gain(), 0);
    sfx->parent = sfx;  // a loop made in code: the walk is bounded
    EXPECT_EQ(sfx->gain(), 0);
    mixer->ClearFloat("BG_Sound");
    EXPECT_TRUE(std::isfinite(sfx->gain()));
    sfx->parent = nullptr;
    sfx->mixer = nullptr;
    sfx->volume = kNaN;
    EXPECT_EQ(sfx->gain(), 0);
}

// Things done to a playing source from game callbacks: its object switched off or destroyed
// right after playing, the component removed, a sound played from OnDestroy, the clip taken.
TEST(AudioAbuseTest, CallbacksThatEndTheSourceTheyPlay) {
    struct Case {
        const char* name;
        std::function<void(AudioWorld&, AudioSource&)> act;
        int voicesAfter;
    };
    const Case cases[] = {
        {"played then deactivated",
         [](AudioWorld&, AudioSource& s) {
             s.Play();
             s.PlayOneShot(s.clip.get());
             s.gameObject().SetActive(false);
         },
         0},
        {"played then the object destroyed",
         [](AudioWorld& w, AudioSource& s) {
             s.Play();
             w.world().Destroy(&s.gameObject());
             s.Play();  // refused: it is going
         },
         0},
        {"played then the component destroyed",
         [](AudioWorld& w, AudioSource& s) {
             s.PlayOneShot(s.clip.get());
             w.world().Destroy(&s);
             s.PlayOneShot(s.clip.get());
         },
         0},
        {"clip taken while playing",
         [](AudioWorld&, AudioSource& s) {
             s.Play();
             s.clip = nullptr;
             s.Play();  // logged, nothing to play
         },
         0},
        {"destroyed again and again",
         [](AudioWorld& w, AudioSource& s) {
             s.Play();
             w.world().Destroy(&s.gameObject());
             w.world().Destroy(&s.gameObject());
             w.world().Destroy(&s);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioWorld w;
        AudioSource* s = MakeSource(w, "S");
        auto* probe = s->gameObject().AddComponent<AudioAbuseProbe>();
        bool done = false;
        probe->onUpdate = [&](AudioAbuseProbe&) {
            if (!done) c.act(w, *s);
            done = true;
        };
        w.Step(0.02, 3);
        EXPECT_EQ(w.audio().voiceCount(), c.voicesAfter) << ::testing::PrintToString(w.lines());
        std::vector<float> out(2 * 64);
        w.audio().Mix(out.data(), 64);
    }
}

// A scene load while sounds play: the persistent music goes on where it was, the old
// scene's sounds stop, and the mixer's values and the listener carry over.
TEST(AudioAbuseTest, SceneLoadWithSoundsInFlight) {
    AudioWorld w;
    ASSERT_TRUE(w.LoadAudioScene());
    AudioSource* music = w.Source("/Music");
    w.world().DontDestroyOnLoad(&music->gameObject());
    w.Source("/Sting")->Play();
    w.Source("/Sting")->PlayOneShot(w.assets().Get<AudioClip>("clips/Click"));
    ASSERT_TRUE(w.assets().Get<AudioMixer>("mixers/Main")->SetFloat("Music", -10));
    AudioListener::SetVolume(0.5f);
    w.Step(0.25);
    w.AddScene("Next", R"({"objects": [{"name": "Other"}]})");
    ASSERT_TRUE(w.Load("Next"));
    w.Step(0.25);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->time(), 0.52f, 1e-5f);  // the load itself takes a frame
    EXPECT_EQ(w.audio().voiceCount(), 1);
    EXPECT_EQ(w.audio().recorder().Count(AudioEventKind::Stop, "/Sting"), 1u);
    EXPECT_NEAR(music->effectiveVolume(), std::pow(10.0f, -0.5f), 1e-5f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
}

// A world torn down while sounds play, a death sound played from OnDestroy during the
// teardown, and a second world alive at the same time with its own sounds.
TEST(AudioAbuseTest, TeardownWithSoundsInFlightAndTwoWorlds) {
    auto first = std::make_unique<AudioWorld>();
    ASSERT_TRUE(first->LoadAudioScene());
    AudioSource* music = first->Source("/Music");
    ASSERT_NE(music, nullptr);
    first->world().DontDestroyOnLoad(&music->gameObject());
    AudioSource* sting = first->Source("/Sting");
    auto* dying = first->world().CreateGameObject("Dying")->AddComponent<AudioAbuseProbe>();
    Ref<AudioSource> stingRef = sting;
    dying->onDestroy = [stingRef](AudioAbuseProbe&) {
        if (stingRef) stingRef.get()->Play();
    };
    sting->PlayOneShot(first->assets().Get<AudioClip>("clips/Click"));
    first->Step(0.02);

    AudioWorld second;
    ASSERT_TRUE(second.LoadAudioScene());
    second.Step(0.02);
    // Played while the other world is current: the sound is in its own world.
    first->world().MakeCurrent();
    AudioSource* other = second.Source("/Sting");
    ASSERT_NE(other, nullptr);
    other->Play();
    EXPECT_EQ(second.lines().back(), "play /Sting clips/Beep");
    EXPECT_EQ(first->lines().back(), "oneshot /Sting clips/Click");

    first.reset();
    second.world().MakeCurrent();
    second.Step(0.02);
    EXPECT_TRUE(other->isPlaying());
    EXPECT_TRUE(second.Source("/Music")->isPlaying());
}

}  // namespace
}  // namespace ff
