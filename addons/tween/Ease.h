#pragma once

#include <string_view>

#include "engine/core/Reflection.h"

// Easing curves: pure functions of normalised time t in [0, 1], returning progress, with
// f(0) == 0 and f(1) == 1 exactly (back and elastic overshoot in between). They know nothing
// of tweens, so anything that needs a curve (a UI fade, a camera move) can call them.
namespace ff {

enum class Ease : unsigned char {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Used when a tween names no ease: it decelerates into the end value, which reads as natural
// for UI and camera moves, and it is the cheapest curved ease.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

FF_ENUM(Ease, {"Linear", 0}, {"InSine", 1}, {"OutSine", 2}, {"InOutSine", 3}, {"InQuad", 4}, {"OutQuad", 5},
        {"InOutQuad", 6}, {"InCubic", 7}, {"OutCubic", 8}, {"InOutCubic", 9}, {"InQuart", 10},
        {"OutQuart", 11}, {"InOutQuart", 12}, {"InQuint", 13}, {"OutQuint", 14}, {"InOutQuint", 15},
        {"InExpo", 16}, {"OutExpo", 17}, {"InOutExpo", 18}, {"InCirc", 19}, {"OutCirc", 20},
        {"InOutCirc", 21}, {"InBack", 22}, {"OutBack", 23}, {"InOutBack", 24}, {"InElastic", 25},
        {"OutElastic", 26}, {"InOutElastic", 27}, {"InBounce", 28}, {"OutBounce", 29}, {"InOutBounce", 30})

namespace easing {

float Linear(float t);
float InSine(float t);
float OutSine(float t);
float InOutSine(float t);
float InQuad(float t);
float OutQuad(float t);
float InOutQuad(float t);
float InCubic(float t);
float OutCubic(float t);
float InOutCubic(float t);
float InQuart(float t);
float OutQuart(float t);
float InOutQuart(float t);
float InQuint(float t);
float OutQuint(float t);
float InOutQuint(float t);
float InExpo(float t);
float OutExpo(float t);
float InOutExpo(float t);
float InCirc(float t);
float OutCirc(float t);
float InOutCirc(float t);
float InBack(float t);
float OutBack(float t);
float InOutBack(float t);
float InElastic(float t);
float OutElastic(float t);
float InOutElastic(float t);
float InBounce(float t);
float OutBounce(float t);
float InOutBounce(float t);

// The curve `ease` at t, with t clamped to [0, 1] first (NaN counts as 0), so callers that
// overshoot their duration, or pass bad data, still get 0..1 ends. Unknown values act as Linear.
float Evaluate(Ease ease, float t);

// "OutBack"; "?" for a value outside the enum.
std::string_view Name(Ease ease);

}  // namespace easing
}  // namespace ff
