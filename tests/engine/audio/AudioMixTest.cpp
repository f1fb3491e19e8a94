#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace ff {
namespace {

// Two sources on their own objects with clips whose samples the test knows.
class MixFixture : public ::testing::Test {
protected:
    MixFixture() {
        a = AddSamples(w, "clips/A", {0.5f, 0.25f, -0.5f, 1.0f});
        b = AddSamples(w, "clips/B", {0.25f, 0.5f, 0.75f, -1.0f});
        first = Source("First", a);
        second = Source("Second", b);
    }
    AudioSource* Source(const char* name, AudioClip* clip) {
        AudioSource* s = w.world().CreateGameObject(name)->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = clip;
        return s;
    }
    // The left channel of `frames` mixed frames; the right one must be the same.
    std::vector<float> Mixed(int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames) * 2, 9.0f);
        w.audio().Mix(out.data(), frames);
        std::vector<float> left;
        for (int i = 0; i < frames; ++i) {
            EXPECT_EQ(out[2 * i], out[2 * i + 1]) << i;
            left.push_back(out[2 * i]);
        }
        return left;
    }

    AudioWorld w;
    AudioClip* a = nullptr;
    AudioClip* b = nullptr;
    AudioSource* first = nullptr;
    AudioSource* second = nullptr;
};

TEST_F(MixFixture, TwoSourcesAreSummedWithTheirGains) {
    first->volume = 0.5f;
    second->volume = 0.25f;
    first->Play();
    second->Play();
    EXPECT_EQ(Mixed(3), (std::vector<float>{0.5f * 0.5f + 0.25f * 0.25f, 0.5f * 0.25f + 0.25f * 0.5f,
                                            0.5f * -0.5f + 0.25f * 0.75f}));
    // Going on from where the last mix stopped; a clip that runs out is silence after its end.
    EXPECT_EQ(Mixed(3), (std::vector<float>{0.5f * 1.0f + 0.25f * -1.0f, 0, 0}));
    EXPECT_EQ(Mixed(2), (std::vector<float>{0, 0}));
}

TEST_F(MixFixture, LoopsWrapPitchResamplesAndTheSumIsClipped) {
    first->loop = true;
    first->Play();
    EXPECT_EQ(Mixed(6), (std::vector<float>{0.5f, 0.25f, -0.5f, 1.0f, 0.5f, 0.25f}));
    first->Stop();

    second->pitch = 0.5f;  // half speed: every other sample lies between two
    second->Play();
    EXPECT_EQ(Mixed(4), (std::vector<float>{0.25f, 0.375f, 0.5f, 0.625f}));
    second->Stop();

    first->Play();
    first->PlayOneShot(a, 1);  // twice the same clip: 1 + 1 is clipped to 1
    EXPECT_EQ(Mixed(4), (std::vector<float>{1.0f, 0.5f, -1.0f, 1.0f}));
}

TEST_F(MixFixture, ListenerPauseAndVolumeReachTheMix) {
    second->ignoreListenerVolume = true;
    second->ignoreListenerPause = true;
    second->volume = 0.25f;
    first->Play();
    second->Play();
    AudioListener::SetPause(true);
    EXPECT_EQ(Mixed(1), (std::vector<float>{0.25f * 0.25f}));  // only the one that ignores the pause
    AudioListener::SetPause(false);
    AudioListener::SetVolume(0);
    // The first resumes at its first sample, silent; the second goes on with its second.
    EXPECT_EQ(Mixed(1), (std::vector<float>{0.25f * 0.5f}));
    // A change of gain is ramped over the next buffer, not jumped, and reached at its end.
    AudioListener::SetVolume(1);
    EXPECT_EQ(Mixed(2), (std::vector<float>{0.5f * 0.25f + 0.25f * 0.75f, 1.0f * -0.5f + 0.25f * -1.0f}));
}

TEST_F(MixFixture, TheMixCatchesUpWithTheClockAfterFramesWithoutMixing) {
    std::vector<float> ramp(22050);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i) / 22050.0f;
    first->clip = AddSamples(w, "clips/Ramp", ramp);
    first->Play();
    w.Step(0.1, 5);  // half a second with no device pulling sound
    EXPECT_FLOAT_EQ(first->time(), 0.5f);
    EXPECT_EQ(Mixed(2), (std::vector<float>{ramp[11025], ramp[11026]}));
}

}  // namespace
}  // namespace ff
