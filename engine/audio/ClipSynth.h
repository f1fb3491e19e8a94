#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ff {

// Turns a clip's text definition into mono samples (the form is described in README.md):
//
//   tone freq 440 seconds 0.2 wave square volume 0.5
//   sweep from 880 to 220 seconds 0.4 wave saw; noise seconds 0.1 volume 0.3
//   loop tempo 120 notes C4 E4 G4 - C5 G4 E4 - wave triangle
//
// Parts separated by ';' follow each other. Every part ramps in and out so nothing clicks,
// and the notes of a loop ramp one by one, so a looping source wraps round without a click.
class ClipSynth {
public:
    static constexpr double kMaxSeconds = 60;

    // Fills `samples` (at `sampleRate`) from the definition. Returns what is wrong with it, or
    // "" when it is good; `samples` is left empty on a problem.
    [[nodiscard]] static std::string Build(std::string_view definition, int sampleRate,
                                           std::vector<float>& samples);

    // "A4" -> 440, "C#3", "Bb2", "c5"; 0 when the text is not a note name.
    [[nodiscard]] static double NoteFrequency(std::string_view name);
};

}  // namespace ff
