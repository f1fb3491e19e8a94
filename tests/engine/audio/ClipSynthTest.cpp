/*
 * Checks the synthesizer that turns a short text definition into samples, and the library clips
 * built from such text. Build fills a vector and returns an empty string, or returns a message and
 * leaves the vector empty. Small helpers build a clip, find its loudest sample and count its sign
 * changes. The tests rely on a sample rate of 22050 Hz, which ties times in seconds to exact
 * sample numbers.
 */
#include "engine/audio/ClipSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/engine/audio/AudioTestSupport.h"

namespace ff {
namespace {

std::vector<float> Built(const std::string& definition) {
    std::vector<float> s;
    std::string problem = ClipSynth::Build(definition, kAudioSampleRate, s);
    EXPECT_EQ(problem, "") << definition;
    return s;
}

// The end is cut to the vector's size, so the default covers the rest of the clip. An empty range
// gives 0.
float Peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float peak = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i)
        peak = std::max(peak, std::abs(s[i]));
    return peak;
}

// A zero sample counts as positive, so a wave that comes down to 0 and rises again adds nothing.
// `to` is not cut to the size here, so it must not exceed it.
int Crossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

// A loop lasts notes times beat length times repeats: at tempo 240 a beat is 0.25 s, half of it is
// 0.125 s, and two notes played three times make 0.75 s. Parts divided by ';' follow one another,
// so their lengths add up.
TEST(ClipSynthTest, EveryKindHasItsLengthAndRampsInAndOut) {
    struct Case {
        const char* definition;
        double seconds;
        float volume;
    };
    const Case cases[] = {
        {"tone freq 440 seconds 0.5", 0.5, 1},
        {"tone freq A4 seconds 0.25 wave square volume 0.5", 0.25, 0.5},
        {"tone freq 300 seconds 0.2 wave triangle volume 0.8", 0.2, 0.8},
        {"tone freq 300 seconds 0.2 wave saw", 0.2, 1},
        {"sweep from 880 to 220 seconds 0.4 wave square volume 0.6", 0.4, 0.6},
        {"noise seconds 0.1 volume 0.3", 0.1, 0.3},
        {"loop tempo 120 notes C4 E4 G4 -", 2.0, 1},  // four beats of half a second
        {"loop tempo 240 beat 0.5 repeat 3 notes A4 C5", 0.75, 1},
        {"tone freq 440 seconds 0.1; silence seconds 0.2 ; noise seconds 0.1", 0.4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definition);
        std::vector<float> s = Built(c.definition);
        // Half samples round up: 0.25 s is 5512.5 samples and gives 5513. A wrong size ends the
        // test here, before front() and back() are read, which would be undefined on an empty
        // vector.
        ASSERT_EQ(s.size(), static_cast<std::size_t>(std::lround(c.seconds * kAudioSampleRate)));
        EXPECT_EQ(s.front(), 0.0f);
        EXPECT_EQ(s.back(), 0.0f);
        EXPECT_LE(Peak(s), c.volume + 1e-6f);
        // The ramps at both ends must not swallow the sound: the peak still passes nine tenths of
        // the volume.
        EXPECT_GT(Peak(s), c.volume * 0.9f);
    }
}

TEST(ClipSynthTest, WaveformsAndNotesLandOnTheirSamples) {
    // 344.53125 Hz is 64 samples a period at 22050 Hz, exactly.
    std::vector<float> square =
        Built("tone freq 344.53125 seconds 0.1 wave square volume 0.5 attack 0 release 0");
    // With attack and release at 0, every sample is at full level. Samples 64 to 127 are the
    // second period: high for 32 samples, then low for 32.
    for (std::size_t i = 64; i < 128; ++i)
        ASSERT_EQ(square[i], i < 96 ? 0.5f : -0.5f) << i;
    std::vector<float> tri = Built("tone freq 344.53125 seconds 0.1 wave triangle attack 0 release 0");
    // The triangle starts at 0, peaks after a quarter period (16 samples) and is lowest after
    // three quarters (48).
    EXPECT_FLOAT_EQ(tri[16], 1.0f);
    EXPECT_FLOAT_EQ(tri[48], -1.0f);
    EXPECT_FLOAT_EQ(tri[8], 0.5f);

    // A rising sweep crosses zero far more often at its end than at its start.
    std::vector<float> sweep = Built("sweep from 200 to 2000 seconds 1");
    // Both windows are 2050 samples, about 0.093 s. A steady 200 Hz would cross zero about 37
    // times in that span and 2000 Hz about 372 times; the factor 5 leaves room for the pitch
    // moving within each window.
    EXPECT_GT(Crossings(sweep, 20000, 22050), 5 * Crossings(sweep, 0, 2050));

    // The rest of a loop is silent, and each note starts from nothing.
    std::vector<float> loop = Built("loop tempo 120 notes C4 - E4 -");
    // At tempo 120 a beat is 11025 samples, so the rest fills 11025 to 22049 and E4 begins at
    // 22050.
    EXPECT_EQ(Peak(loop, 11025, 22050), 0.0f);
    EXPECT_EQ(loop[22050], 0.0f);
    EXPECT_GT(Peak(loop, 22050, 33075), 0.9f);

    // Noise is the same on every run, and not a constant.
    std::vector<float> a = Built("noise seconds 0.05");
    EXPECT_EQ(a, Built("noise seconds 0.05"));
    EXPECT_NE(a[500], a[501]);
}

// The letter may be in either case, and each octave doubles the frequency: a0 is four octaves
// below A4, 440 / 16 = 27.5. C4 is nine semitones below A4, 440 * 2^(-9/12) = 261.6256.
TEST(ClipSynthTest, NoteNames) {
    EXPECT_DOUBLE_EQ(ClipSynth::NoteFrequency("A4"), 440.0);
    EXPECT_DOUBLE_EQ(ClipSynth::NoteFrequency("a0"), 27.5);
    EXPECT_NEAR(ClipSynth::NoteFrequency("C4"), 261.6256, 1e-3);
    EXPECT_DOUBLE_EQ(ClipSynth::NoteFrequency("A#4"), ClipSynth::NoteFrequency("Bb4"));
    EXPECT_NEAR(ClipSynth::NoteFrequency("Bb4"), 466.1638, 1e-3);
    // The answer for a name that is not a note is 0. Octaves end at 8, and a missing octave or an
    // extra character after it also fails.
    for (const char* bad : {"H4", "A9", "A", "A#", "Ax4", "A44", ""})
        EXPECT_EQ(ClipSynth::NoteFrequency(bad), 0.0) << bad;
}

// A message names the kind of part at fault, and also its number when the definition has several
// parts. Of the limits, 11025 Hz is half the sample rate, and 0.00001 s is only 0.22 of a sample.
// The two silences are each under 60 s but together make 70, so the length limit applies to the
// whole clip.
TEST(ClipSynthTest, BadDefinitionsSayWhatIsWrong) {
    struct Case {
        const char* definition;
        const char* problem;
    };
    const Case cases[] = {
        {"", "empty clip definition: write for example 'tone freq 440 seconds 0.2'"},
        {"tome freq 440 seconds 1",
         "unknown sound 'tome' (did you mean 'tone'?): a part starts with tone, sweep, noise, loop or "
         "silence"},
        {"tone freq 440 seconds 0.2 wave sqare",
         "tone: unknown waveform 'sqare' (did you mean 'square'?): use sine, square, triangle or saw"},
        {"tone freq 440 secnds 1", "tone: unknown word 'secnds' (did you mean 'seconds'?)"},
        {"tone freq 440 seconds 1 tempo 120", "tone: does not take 'tempo'"},
        {"tone freq seconds 0.2", "tone: missing number after 'freq' (got 'seconds')"},
        {"tone freq 440 seconds", "tone: missing number after 'seconds'"},
        {"tone freq nan seconds 1", "tone: missing number after 'freq' (got 'nan')"},
        {"tone freq 440", "tone: needs 'seconds'"},
        {"tone freq 440 freq 220 seconds 1", "tone: 'freq' is given twice"},
        {"tone freq 440 seconds 0", "tone: zero length: 'seconds' must be more than 0"},
        {"noise seconds 0.00001", "noise: zero length: 1e-05 seconds is shorter than one sample"},
        {"tone freq 40000 seconds 1", "tone: frequency 40000 Hz is out of range: use 20 to 11025 Hz"},
        {"tone freq 440 seconds 1 volume 2", "tone: 'volume' must be between 0 and 1, got 2"},
        {"loop notes C4", "loop: needs 'tempo'"},
        {"loop tempo 120 notes C4 H4",
         "loop: unknown note 'H4': write a letter A to G, then # or b if sharp or flat, then an octave 0 to "
         "8 "
         "(C4, F#3, Bb2), or - for a rest"},
        {"loop tempo 120 notes wave square",
         "loop: 'notes' needs at least one note (C4, F#3, Bb2, or - for a rest)"},
        {"loop tempo 120 repeat 1.5 notes C4", "loop: 'repeat' must be a whole number from 1 to 64, got 1.5"},
        {"loop tempo 0 notes C4", "loop: 'tempo' must be between 20 and 400 beats a minute, got 0"},
        {"tone freq 440 seconds 0.1; sweep from 100 seconds 1", "part 2 (sweep): needs 'to'"},
        {"silence seconds 40; silence seconds 30", "the clip would be 70 seconds long; the most is 60"},
    };
    for (const Case& c : cases) {
        // The vector starts with a sample in it, so finding it empty shows that Build clears it on
        // failure.
        std::vector<float> s{1.0f};
        EXPECT_EQ(ClipSynth::Build(c.definition, kAudioSampleRate, s), c.problem) << c.definition;
        EXPECT_TRUE(s.empty()) << c.definition;
    }
}

TEST(ClipSynthTest, ALibraryClipIsBuiltAtLoadAndABadOneIsALoadError) {
    HeadlessWorld w(NoLibraries());
    std::vector<std::string> problems = w.AddLibrary("library/clips.json", R"({"assets": [
      {"id": "clips/Good", "kind": "AudioClip", "fields": {"definition": "tone freq 440 seconds 0.5"}},
      {"id": "clips/Bad", "kind": "AudioClip", "fields": {"definition": "tone freq 440"}}
    ]})");
    // The bad asset is reported with its id and left out; the good one in the same library still
    // loads.
    EXPECT_EQ(problems, (std::vector<std::string>{"library/clips.json: asset 'clips/Bad': clip definition "
                                                  "'tone freq 440': tone: needs 'seconds'"}));
    auto* good = w.assets().Get<AudioClip>("clips/Good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->samples(), 11025);
    EXPECT_FLOAT_EQ(good->length(), 0.5f);
    EXPECT_EQ(w.assets().Get<AudioClip>("clips/Bad"), nullptr);

    // Code-made clips keep to -1..1 and turn what is not a number into silence.
    AudioClip* made = AddSamples(w, "clips/Made", {2.0f, -3.0f, std::nanf(""), 0.25f});
    EXPECT_EQ(made->data(), (std::vector<float>{1.0f, -1.0f, 0.0f, 0.25f}));
}

}  // namespace
}  // namespace ff
