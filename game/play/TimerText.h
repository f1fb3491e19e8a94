#pragma once

#include <string>

namespace ff::game {

// The level countdown as "mm:ss:cc": each number rounded to the nearest whole number (halves
// away from zero) and shown with at least two digits.
std::string TimerText(float minutes, float seconds, float miliseconds);

}  // namespace ff::game
