#pragma once

#include "engine/core/Reflection.h"

namespace ff {

class Random;

enum class CurveMode { Constant = 0, TwoConstants = 3 };
FF_ENUM(CurveMode, {"Constant", 0}, {"TwoConstants", 3})

// A particle setting that is one number, or a random pick between two for each particle.
struct MinMaxCurve {
    FF_CLASS(MinMaxCurve, void)
public:
    CurveMode mode = CurveMode::Constant;
    float constant = 0;
    float constantMin = 0;
    float constantMax = 0;

    MinMaxCurve() = default;
    MinMaxCurve(float value) : constant(value) {}  // NOLINT(google-explicit-constructor): speed = 5
    MinMaxCurve(float min, float max) : mode(CurveMode::TwoConstants), constantMin(min), constantMax(max) {}

    // The constant, or a uniform pick between the two (both ends included).
    [[nodiscard]] float Evaluate(Random& random) const;
    // The middle of the range: what a rate counts with, so emission counts stay exact.
    [[nodiscard]] float Mean() const;
    [[nodiscard]] float Min() const;
    [[nodiscard]] float Max() const;
};

}  // namespace ff
