/*
 * Turns a text such as 'tone freq 440 seconds 0.2' into audio samples. Build splits the text into
 * tokens, the parser turns them into checked parts, and the parts are rendered one after another
 * into a single buffer. Problems travel back as message strings, with an empty string meaning
 * success. Rendering divides by tempo and sizes its buffers from the parts' lengths, so it depends
 * on the parser's checks having passed.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>

#include "engine/core/NearName.h"

namespace ff {

namespace {

// The order must match KindNames, because ParsePart casts an index in that list to this type.
enum class Kind { Tone, Sweep, Noise, Loop, Silence };
// The order must match WaveNames. Noise stands last and has no name there, so a 'wave' option
// cannot choose it; only the noise kind sets it.
enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Short ramps: long enough to take the click out of a start or a stop, short enough not to
// soften a drum-like hit.
constexpr double kDefaultAttack = 0.005;
constexpr double kDefaultRelease = 0.02;
constexpr double kMinFrequency = 20;

const std::vector<std::string>& KindNames() {
    static const std::vector<std::string> names{"tone", "sweep", "noise", "loop", "silence"};
    return names;
}
const std::vector<std::string>& WaveNames() {
    static const std::vector<std::string> names{"sine", "square", "triangle", "saw"};
    return names;
}
// The options of every kind together. It tells a misplaced option from an unknown word, and shows
// where a list of notes ends, so an option added to a kind belongs here too.
const std::vector<std::string>& AllOptions() {
    static const std::vector<std::string> names{"freq",   "from",    "to",    "seconds", "wave", "volume",
                                                "attack", "release", "tempo", "notes",   "beat", "repeat"};
    return names;
}
// The options each kind takes; the ones it needs come first, counted by RequiredCount.
const std::vector<std::string>& OptionsOf(Kind kind) {
    static const std::vector<std::string> tone{"freq", "seconds", "wave", "volume", "attack", "release"};
    static const std::vector<std::string> sweep{"from",   "to",     "seconds", "wave",
                                                "volume", "attack", "release"};
    static const std::vector<std::string> noise{"seconds", "volume", "attack", "release"};
    static const std::vector<std::string> loop{"tempo", "notes",  "beat",   "repeat",
                                               "wave",  "volume", "attack", "release"};
    static const std::vector<std::string> silence{"seconds"};
    switch (kind) {
        case Kind::Tone:
            return tone;
        case Kind::Sweep:
            return sweep;
        case Kind::Noise:
            return noise;
        case Kind::Loop:
            return loop;
        case Kind::Silence:
            return silence;
    }
    return silence;
}
// Counts the leading entries of OptionsOf that must be given: the 3 of a sweep are from, to and
// seconds. Reordering a list there changes what is required.
std::size_t RequiredCount(Kind kind) {
    switch (kind) {
        case Kind::Tone:
            return 2;
        case Kind::Sweep:
            return 3;
        case Kind::Noise:
            return 1;
        case Kind::Loop:
            return 2;
        case Kind::Silence:
            return 1;
    }
    return 0;
}

// One sound of the definition. It has room for the options of all kinds; those not given keep the
// defaults below.
struct Part {
    Kind kind = Kind::Tone;
    std::string name;
    double from = 0;  // frequency of a tone, start of a sweep
    double to = 0;
    double seconds = 0;
    Wave wave = Wave::Sine;
    double volume = 1;
    double attack = kDefaultAttack;
    double release = kDefaultRelease;
    // In beats a minute. Seconds and Build divide by it, so a loop must have passed Check before
    // they run.
    double tempo = 0;
    // Length of each note, in beats.
    double beat = 1;
    int repeat = 1;
    std::vector<double> notes;  // Hz, 0 for a rest
    // Options seen so far, used to refuse repeats and to find required ones that are missing.
    std::vector<std::string> given;
};

// Splits at white space and makes each ';' a token of its own, so 'a;b' gives the same three
// tokens as 'a ; b'.
std::vector<std::string> Tokens(std::string_view text) {
    std::vector<std::string> out;
    std::string current;
    auto flush = [&] {
        if (!current.empty()) out.push_back(std::move(current));
        // A moved-from string has no defined content, so it is cleared before the next word is
        // built in it.
        current.clear();
    };
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            flush();
        } else if (c == ';') {
            flush();
            out.emplace_back(";");
        } else {
            current.push_back(c);
        }
    }
    flush();
    return out;
}

// The whole token must be a number, so '440Hz' is refused. from_chars also reads 'inf' and 'nan';
// turning those away here lets the range checks later use plain comparisons.
std::optional<double> Number(std::string_view token) {
    double value = 0;
    const char* end = token.data() + token.size();
    auto [ptr, ec] = std::from_chars(token.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Writes the shortest text that reads back as the same number, so 0.2 is shown as 0.2 and not with
// a tail of digits.
std::string Shown(double v) {
    char buf[32];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, ptr) : std::string("?");
}

// Reads the tokens once from front to back, without going back. The reading and checking methods
// return a problem text, empty when all is well, and the first problem ends the parse.
class Parser {
public:
    Parser(std::vector<std::string> tokens, int rate) : tokens_(std::move(tokens)), rate_(rate) {}

    // The parts, or a problem in `error`.
    std::vector<Part> Parse(std::string& error) {
        std::vector<Part> parts;
        while (pos_ < tokens_.size()) {
            if (tokens_[pos_] == ";") {  // an empty part between two ';' is harmless
                ++pos_;
                continue;
            }
            Part part;
            std::string problem = ParsePart(part);
            // Checked only after a clean read, when the required options are known to be there.
            if (problem.empty()) problem = Check(part);
            if (!problem.empty()) {
                // The index counts parts read so far, not semicolons, so empty parts do not shift
                // the numbers. One bad part discards the good ones before it.
                error = Where(parts.size() + 1, part.name) + problem;
                return {};
            }
            parts.push_back(std::move(part));
        }
        if (parts.empty()) error = "empty clip definition: write for example 'tone freq 440 seconds 0.2'";
        return parts;
    }

    // How the message names the part; set once the count of parts is known.
    bool multiple = false;

private:
    // A problem in the second part reads 'part 2 (tone): ...', and in a lone part 'tone: ...'. The
    // name is still empty when the part's first word was not a known sound.
    std::string Where(std::size_t index, const std::string& name) const {
        if (name.empty()) return multiple ? "part " + std::to_string(index) + ": " : "";
        return multiple ? "part " + std::to_string(index) + " (" + name + "): " : name + ": ";
    }

    [[nodiscard]] bool AtEnd() const { return pos_ >= tokens_.size() || tokens_[pos_] == ";"; }

    std::string ParsePart(Part& part) {
        // Parse calls this only at a token that is not ';', so there is a word to take.
        const std::string& word = tokens_[pos_++];
        const auto& kinds = KindNames();
        auto it = std::find(kinds.begin(), kinds.end(), word);
        if (it == kinds.end())
            return "unknown sound '" + word + "'" + DidYouMean(word, kinds) +
                   ": a part starts with tone, sweep, noise, loop or silence";
        part.kind = static_cast<Kind>(it - kinds.begin());
        part.name = word;
        if (part.kind == Kind::Noise) part.wave = Wave::Noise;
        const auto& allowed = OptionsOf(part.kind);
        while (!AtEnd()) {
            const std::string option = tokens_[pos_++];
            if (std::find(allowed.begin(), allowed.end(), option) == allowed.end()) {
                const auto& all = AllOptions();
                // An option of another kind gets its own message, since a spelling hint would
                // mislead when the word is spelled correctly.
                if (std::find(all.begin(), all.end(), option) != all.end())
                    return "does not take '" + option + "'";
                return "unknown word '" + option + "'" + DidYouMean(option, allowed);
            }
            if (std::find(part.given.begin(), part.given.end(), option) != part.given.end())
                return "'" + option + "' is given twice";
            part.given.push_back(option);
            std::string problem = ReadValue(part, option);
            if (!problem.empty()) return problem;
        }
        // Options may come in any order, so missing ones can be told only after the whole part is
        // read.
        for (std::size_t i = 0; i < RequiredCount(part.kind); ++i) {
            const std::string& needed = allowed[i];
            if (std::find(part.given.begin(), part.given.end(), needed) == part.given.end())
                return "needs '" + needed + "'";
        }
        return {};
    }

    // Tries a plain number first, then a note name where one is allowed, so 'freq A4' means 440.
    // The token is used up only on success.
    std::string ReadNumber(const std::string& option, double& out, bool noteAllowed) {
        if (AtEnd()) return "missing number after '" + option + "'";
        const std::string& token = tokens_[pos_];
        if (auto v = Number(token)) {
            out = *v;
        } else if (double hz = noteAllowed ? ClipSynth::NoteFrequency(token) : 0; hz > 0) {
            out = hz;
        } else {
            return "missing number after '" + option + "' (got '" + token + "')";
        }
        ++pos_;
        return {};
    }

    std::string ReadValue(Part& part, const std::string& option) {
        if (option == "freq" || option == "from") return ReadNumber(option, part.from, true);
        if (option == "to") return ReadNumber(option, part.to, true);
        if (option == "seconds") return ReadNumber(option, part.seconds, false);
        if (option == "volume") return ReadNumber(option, part.volume, false);
        if (option == "attack") return ReadNumber(option, part.attack, false);
        if (option == "release") return ReadNumber(option, part.release, false);
        if (option == "tempo") return ReadNumber(option, part.tempo, false);
        if (option == "beat") return ReadNumber(option, part.beat, false);
        if (option == "repeat") {
            double n = 0;
            std::string problem = ReadNumber(option, n, false);
            if (!problem.empty()) return problem;
            // The range is checked before the cast, so the value fits an int. Fractions such as
            // 2.5 are refused, not rounded.
            if (n != std::floor(n) || n < 1 || n > 64)
                return "'repeat' must be a whole number from 1 to 64, got " + Shown(n);
            part.repeat = static_cast<int>(n);
            return {};
        }
        if (option == "wave") {
            if (AtEnd()) return "missing waveform after 'wave' (sine, square, triangle or saw)";
            const std::string& token = tokens_[pos_++];
            const auto& waves = WaveNames();
            auto it = std::find(waves.begin(), waves.end(), token);
            if (it == waves.end())
                return "unknown waveform '" + token + "'" + DidYouMean(token, waves) +
                       ": use sine, square, triangle or saw";
            part.wave = static_cast<Wave>(it - waves.begin());
            return {};
        }
        // notes: every following note name or '-', up to the next word
        while (!AtEnd()) {
            const std::string& token = tokens_[pos_];
            if (token == "-") {
                // A rest is stored as 0 Hz, which Check skips and Build leaves silent.
                part.notes.push_back(0);
            } else if (double hz = ClipSynth::NoteFrequency(token); hz > 0) {
                part.notes.push_back(hz);
            } else if (Number(token) ||
                       std::find(AllOptions().begin(), AllOptions().end(), token) == AllOptions().end()) {
                // Numbers are caught here too, so a stray 'notes C4 5' is reported as a bad note
                // and not as an unknown option.
                return "unknown note '" + token +
                       "': write a letter A to G, then # or b if sharp or flat, then an octave 0 to 8 "
                       "(C4, F#3, Bb2), or - for a rest";
            } else {
                // The word is an option, so it stays unread for ParsePart to take next.
                break;
            }
            ++pos_;
        }
        if (part.notes.empty()) return "'notes' needs at least one note (C4, F#3, Bb2, or - for a rest)";
        return {};
    }

    std::string CheckFrequency(double hz) const {
        // Half the sample rate is the highest frequency samples can carry; a higher one would be
        // heard as a different, lower tone. At a rate of 48000 the limit is 24000 Hz.
        const double highest = rate_ / 2.0;
        if (hz < kMinFrequency || hz > highest)
            return "frequency " + Shown(hz) + " Hz is out of range: use " + Shown(kMinFrequency) + " to " +
                   Shown(highest) + " Hz";
        return {};
    }

    std::string Check(const Part& part) const {
        std::string problem;
        if (part.kind == Kind::Tone || part.kind == Kind::Sweep) problem = CheckFrequency(part.from);
        if (problem.empty() && part.kind == Kind::Sweep) problem = CheckFrequency(part.to);
        if (!problem.empty()) return problem;
        // Rests are 0 Hz and would fail the lower limit, so they are passed over.
        for (double hz : part.notes)
            if (hz > 0 && !(problem = CheckFrequency(hz)).empty()) return problem;
        if (part.volume < 0 || part.volume > 1)
            return "'volume' must be between 0 and 1, got " + Shown(part.volume);
        if (part.attack < 0) return "'attack' must not be negative";
        if (part.release < 0) return "'release' must not be negative";
        if (part.kind == Kind::Loop) {
            // The lower limit also keeps the tempo away from 0 for the divisions below and in
            // Build.
            if (part.tempo < 20 || part.tempo > 400)
                return "'tempo' must be between 20 and 400 beats a minute, got " + Shown(part.tempo);
            if (part.beat <= 0) return "zero length: 'beat' must be more than 0";
            if (part.beat > 16) return "'beat' must be at most 16 beats, got " + Shown(part.beat);
            // Length of one note in samples: beat 1 at tempo 120 lasts 0.5 s, or half the sample
            // rate.
            if (part.beat * 60 / part.tempo * rate_ < 1)
                return "zero length: a note is shorter than one sample";
        } else {
            if (part.seconds <= 0) return "zero length: 'seconds' must be more than 0";
            if (part.seconds > ClipSynth::kMaxSeconds)
                return "'seconds' must be at most " + Shown(ClipSynth::kMaxSeconds) + ", got " +
                       Shown(part.seconds);
            // Uses the same rounding as Build, so a part that passes here gets at least one sample
            // there.
            if (std::lround(part.seconds * rate_) < 1)
                return "zero length: " + Shown(part.seconds) + " seconds is shorter than one sample";
        }
        return {};
    }

    std::vector<std::string> tokens_;
    // Next unread token.
    std::size_t pos_ = 0;
    int rate_;
};

// Four notes repeated twice at beat 0.5 and tempo 120 last 4 × 2 × 0.5 × 60 / 120 = 2 seconds.
double Seconds(const Part& part) {
    if (part.kind != Kind::Loop) return part.seconds;
    return static_cast<double>(part.notes.size()) * part.repeat * part.beat * 60 / part.tempo;
}

// One sound of `n` samples from `f0` to `f1` Hz (exponential glide), ramped in and out.
void Render(float* out, std::size_t n, const Part& part, double f0, double f1, int rate, uint32_t& noise) {
    auto a = static_cast<std::size_t>(std::lround(part.attack * rate));
    auto r = static_cast<std::size_t>(std::lround(part.release * rate));
    if (a + r > n) {  // the ramps share a sound too short for both
        const double total = static_cast<double>(a + r);
        // Both ramps shrink in proportion: with 100 samples, an attack of 300 and a release of 100
        // become 75 and 25. The release takes what is left, so rounding cannot make the two
        // overlap.
        a = static_cast<std::size_t>(static_cast<double>(n) * static_cast<double>(a) / total);
        r = n - a;
    }
    const double ratio = f1 / f0;
    // Position within one wave cycle, from 0 up to but not including 1. The wave formulas below
    // hold only in that range.
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        double v = 0;
        switch (part.wave) {
            case Wave::Sine:
                v = std::sin(2 * std::numbers::pi * phase);
                break;
            case Wave::Square:
                v = phase < 0.5 ? 1 : -1;
                break;
            case Wave::Triangle:
                // Rises from 0 to 1 at a quarter cycle, falls to -1 at three quarters and climbs
                // back to 0, so it starts without a jump.
                v = phase < 0.25 ? 4 * phase : (phase < 0.75 ? 2 - 4 * phase : 4 * phase - 4);
                break;
            case Wave::Saw:
                // Shifted by half a cycle, which puts the drop from 1 to -1 in the middle.
                v = 2 * (phase < 0.5 ? phase + 0.5 : phase - 0.5) - 1;
                break;  // starts at 0
            case Wave::Noise:
                // A xorshift step. The state must not be 0, or it would stay 0; it belongs to the
                // caller, so a second noise part goes on with new values instead of repeating the
                // first.
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                // Scales the 32-bit state to -1..1: the largest value, 4294967295, gives exactly
                // 1.
                v = static_cast<double>(noise) / 2147483647.5 - 1;
                break;
        }
        double gain = part.volume;
        // With an attack of 4 samples the gain runs 0, 0.25, 0.5, 0.75 and is full from the fifth.
        // An attack of 0 skips the line and so the division.
        if (i < a) gain *= static_cast<double>(i) / static_cast<double>(a);
        // Counts down to 0 on the last sample, so the sound ends in silence. Since i stays below
        // n, the unsigned subtraction does not wrap.
        if (n - 1 - i < r) gain *= static_cast<double>(n - 1 - i) / static_cast<double>(r);
        out[i] = static_cast<float>(v * gain);
        // Runs from 0 on the first sample to 1 on the last; a single sample would divide by zero,
        // so it takes 0.
        const double t = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0;
        // Equal times give equal ratios: a sweep from 200 to 800 Hz passes 400 Hz halfway, not
        // 500.
        const double hz = ratio == 1 ? f0 : f0 * std::pow(ratio, t);
        // Adding up small steps keeps the wave unbroken while the frequency changes; working the
        // phase out from the time and the current frequency would make it jump.
        phase += hz / rate;
        phase -= std::floor(phase);
    }
}

}  // namespace

// Gives the frequency in Hz, or 0 for text that is not a note, which callers test with `> 0`.
double ClipSynth::NoteFrequency(std::string_view name) {
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name.size() > 3) return 0;
    // The letter may be in either case but the flat sign only lower case, so 'bb2' is B flat in
    // octave 2.
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return 0;
    int semitone = kSemitones[letter - 'A'];
    std::size_t i = 1;
    if (name.size() == 3) {
        if (name[1] == '#') {
            ++semitone;
        } else if (name[1] == 'b') {
            // May go to -1: Cb4 becomes number 59, the same as B3, which is the right pitch.
            --semitone;
        } else {
            return 0;
        }
        i = 2;
    }
    if (name[i] < '0' || name[i] > '8') return 0;
    const int octave = name[i] - '0';
    // Standard MIDI numbering, in which C4 is 60 and A4 is 69. A4 is tuned to 440 Hz and each step
    // of 12 doubles the frequency.
    const int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Returns a problem text, or an empty string when `samples` holds the clip. Every failure comes
// before the first resize, so the buffer is then left empty.
std::string ClipSynth::Build(std::string_view definition, int sampleRate, std::vector<float>& samples) {
    samples.clear();
    std::vector<std::string> tokens = Tokens(definition);
    // The parser gets its own copy, as the count below still reads `tokens`.
    Parser parser(tokens, sampleRate);
    parser.multiple = std::count(tokens.begin(), tokens.end(), ";") > 0;
    std::string error;
    std::vector<Part> parts = parser.Parse(error);
    if (!error.empty()) return error;

    double total = 0;
    for (const Part& p : parts)
        total += Seconds(p);
    // Parts that pass on their own can still be too long together, and a repeated loop is limited
    // only here. Checking first avoids making a huge buffer.
    if (total > kMaxSeconds)
        return "the clip would be " + Shown(total) + " seconds long; the most is " + Shown(kMaxSeconds);

    uint32_t noise = 0x9E3779B9u;  // fixed: a clip sounds the same on every run
    for (const Part& p : parts) {
        if (p.kind != Kind::Loop) {
            const auto n = static_cast<std::size_t>(std::lround(p.seconds * sampleRate));
            const std::size_t start = samples.size();
            // New samples start at zero, which is all a silence needs. The offset is kept as a
            // number because the resize may move the buffer.
            samples.resize(start + n, 0.0f);
            if (p.kind != Kind::Silence)
                Render(samples.data() + start, n, p, p.from, p.kind == Kind::Sweep ? p.to : p.from,
                       sampleRate, noise);
            continue;
        }
        // Note boundaries from the running total, so long loops do not drift off the beat.
        const double noteSeconds = p.beat * 60 / p.tempo;
        // Where this loop begins in the clip; the note boundaries below count from here.
        const std::size_t base = samples.size();
        const std::size_t count = p.notes.size() * static_cast<std::size_t>(p.repeat);
        // The same formula and rounding as the end of the last note, so that note stops exactly at
        // the end of the buffer. Change one and the other must follow, or a note could be written
        // past the end.
        samples.resize(base + static_cast<std::size_t>(
                                  std::lround(static_cast<double>(count) * noteSeconds * sampleRate)),
                       0.0f);
        // With notes of 100.4 samples the boundaries fall at 0, 100, 201, 301 and 402, while
        // adding a rounded 100 each time would reach only 400.
        for (std::size_t k = 0; k < count; ++k) {
            // The list starts over for each repeat: with three notes, k = 4 is the second note
            // again.
            const double hz = p.notes[k % p.notes.size()];
            const auto begin =
                static_cast<std::size_t>(std::lround(static_cast<double>(k) * noteSeconds * sampleRate));
            const auto end =
                static_cast<std::size_t>(std::lround(static_cast<double>(k + 1) * noteSeconds * sampleRate));
            // A rest keeps the zeros from the resize. Each note is rendered by itself, with its
            // own attack and release, so repeated notes are heard apart.
            if (hz > 0 && end > begin)
                Render(samples.data() + base + begin, end - begin, p, hz, hz, sampleRate, noise);
        }
    }
    return {};
}

}  // namespace ff
