#include "game/play/TimerText.h"

#include <algorithm>
#include <cmath>

namespace ff::game {

namespace {

void AppendTwoDigits(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "00";
        return;
    }
    // std::llround rounds halves away from zero; a rounded 0 shows no sign. The clamp keeps
    // absurd values (a bad time limit) within what it can round.
    const long long rounded = std::llround(std::clamp(value, -1e9f, 1e9f));
    if (rounded < 0) out += '-';
    const std::string digits = std::to_string(rounded < 0 ? -rounded : rounded);
    if (digits.size() < 2) out += '0';
    out += digits;
}

}  // namespace

std::string TimerText(float minutes, float seconds, float miliseconds) {
    std::string out;
    AppendTwoDigits(out, minutes);
    out += ':';
    AppendTwoDigits(out, seconds);
    out += ':';
    AppendTwoDigits(out, miliseconds);
    return out;
}

}  // namespace ff::game
