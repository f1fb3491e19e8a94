/*
 * Checks mixer parameters set in decibels and the linear gains that groups and audio sources
 * derive from them. A value set on the mixer is read through a group's volume parameter,
 * multiplied along the chain of parents and ends up in the effective volume of a source that plays
 * into the group. Faulty mixers and groups are refused at load with a message for each.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixerGroup.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace ff {
namespace {

TEST(AudioMixerTest, ExposedParametersBySetAndGetAndAnUnknownNameIsLogged) {
    AudioWorld w;
    auto* mixer = w.assets().Get<AudioMixer>("mixers/Main");
    ASSERT_NE(mixer, nullptr);
    // A value no parameter has, so that a read which fails to write the result shows up.
    float v = 99;
    ASSERT_TRUE(mixer->GetFloat("BG_Sound", v));
    EXPECT_EQ(v, -6.0f);
    EXPECT_TRUE(mixer->SetFloat("BG_Sound", -20));
    ASSERT_TRUE(mixer->GetFloat("BG_Sound", v));
    EXPECT_EQ(v, -20.0f);

    EXPECT_FALSE(mixer->SetFloat("BG_Sond", 3));
    EXPECT_TRUE(w.log().Contains(
        "audio mixer 'mixers/Main' has no exposed parameter 'BG_Sond' (did you mean 'BG_Sound'?)"));
    // Set again because a failed read must leave the caller's variable as it was.
    v = 99;
    EXPECT_FALSE(mixer->GetFloat("Volume", v));
    EXPECT_EQ(v, 99.0f);
    EXPECT_TRUE(w.log().Contains("audio mixer 'mixers/Main' has no exposed parameter 'Volume'"));

    // Refused before it can replace anything: Music still reads 0 afterwards.
    EXPECT_FALSE(mixer->SetFloat("Music", std::nanf("")));
    EXPECT_TRUE(w.log().Contains("parameter 'Music' cannot be set to a value that is not a number"));
    ASSERT_TRUE(mixer->GetFloat("Music", v));
    EXPECT_EQ(v, 0.0f);
    // Drops the value set in code, so the parameter goes back to the -6 from its definition.
    EXPECT_TRUE(mixer->ClearFloat("BG_Sound"));
    ASSERT_TRUE(mixer->GetFloat("BG_Sound", v));
    EXPECT_EQ(v, -6.0f);
}

TEST(AudioMixerTest, AGroupsVolumeIsItsParameterInDecibelsTimesItsParents) {
    AudioWorld w;
    // Master has a fixed volume of -20 dB, a gain of 10^(-20/20) = 0.1. Voices hangs below it and
    // takes its own volume from the same parameter as the Music group.
    ASSERT_TRUE(w.AddLibrary("library/more.json", R"({"assets": [
      {"id": "mixers/Main/Master", "kind": "AudioMixerGroup", "fields": {"mixer": "mixers/Main", "volume": -20}},
      {"id": "mixers/Main/Voices", "kind": "AudioMixerGroup",
       "fields": {"mixer": "mixers/Main", "parent": "mixers/Main/Master", "volumeParameter": "Music"}}
    ]})")
                    .empty());
    auto* mixer = w.assets().Get<AudioMixer>("mixers/Main");
    auto* music = w.assets().Get<AudioMixerGroup>("mixers/Main/Music");
    auto* voices = w.assets().Get<AudioMixerGroup>("mixers/Main/Voices");
    ASSERT_TRUE(music && voices);
    EXPECT_FLOAT_EQ(music->gain(), 1);
    EXPECT_FLOAT_EQ(voices->gain(), 0.1f);
    // Both groups follow without being touched: Music is at 0.1, and Voices at 0.1 x 0.1 = 0.01
    // through its parent.
    mixer->SetFloat("Music", -20);
    EXPECT_FLOAT_EQ(music->gain(), 0.1f);
    EXPECT_FLOAT_EQ(voices->gain(), 0.01f);
    // The plain formula would give 0.0001 here; the bottom of the range is cut to exactly zero
    // instead.
    mixer->SetFloat("Music", -80);  // a slider at its bottom is silence
    EXPECT_EQ(music->gain(), 0.0f);

    // The scene's music sends to the music group: the slider's parameter turns it down.
    ASSERT_TRUE(w.LoadAudioScene()) << w.errors();
    AudioSource* s = w.Source("/Music");
    mixer->SetFloat("Music", 0);
    EXPECT_FLOAT_EQ(s->effectiveVolume(), 1);
    // The source's own volume is 1, as the check before shows, so what is left is the group's
    // gain: 10^(-40/20) = 0.01.
    mixer->SetFloat("Music", -40);
    EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.01f);
}

// The complete list is compared, in the order of the assets: one fault does not end the load, and
// no asset is reported twice. A parameter without a name is identified by its index, counted from
// 0.
TEST(AudioMixerTest, BadMixersAndGroupsAreLoadErrors) {
    AudioWorld w;
    std::vector<std::string> problems = w.AddLibrary("library/bad.json", R"({"assets": [
      {"id": "mixers/Twice", "kind": "AudioMixer", "fields": {"parameters": [{"name": "A"}, {"name": "A"}]}},
      {"id": "mixers/Nameless", "kind": "AudioMixer", "fields": {"parameters": [{"value": 1}]}},
      {"id": "groups/Typo", "kind": "AudioMixerGroup", "fields": {"mixer": "mixers/Main", "volumeParameter": "Musc"}},
      {"id": "groups/Alone", "kind": "AudioMixerGroup", "fields": {"volume": -3}}
    ]})");
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "library/bad.json: asset 'mixers/Twice': exposed parameter 'A' is listed twice",
                            "library/bad.json: asset 'mixers/Nameless': exposed parameter 0 has no name",
                            "library/bad.json: asset 'groups/Typo': volumeParameter 'Musc' is not an exposed "
                            "parameter of mixer 'mixers/Main' (did you mean 'Music'?)",
                            "library/bad.json: asset 'groups/Alone': a mixer group needs its 'mixer'",
                        }));
}

}  // namespace
}  // namespace ff
