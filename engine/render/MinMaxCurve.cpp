/*
 * Reads a setting as one number or as a range, as `mode` says; the fields of the other mode are
 * ignored.
 */
#include "engine/render/MinMaxCurve.h"

#include "engine/platform/Random.h"

namespace ff {

FF_REGISTER(MinMaxCurve) {
    t.FF_FIELD(mode).FF_FIELD(constant).FF_FIELD(constantMin).FF_FIELD(constantMax);
}

float MinMaxCurve::Evaluate(Random& random) const {
    return mode == CurveMode::TwoConstants ? random.Range(constantMin, constantMax) : constant;
}

float MinMaxCurve::Mean() const {
    return mode == CurveMode::TwoConstants ? (constantMin + constantMax) * 0.5f : constant;
}

float MinMaxCurve::Min() const {
    if (mode != CurveMode::TwoConstants) return constant;
    // The ends may be stored in either order: with 5 and 2, Min() is 2 and Max() is 5.
    return constantMin < constantMax ? constantMin : constantMax;
}

float MinMaxCurve::Max() const {
    if (mode != CurveMode::TwoConstants) return constant;
    return constantMin < constantMax ? constantMax : constantMin;
}

}  // namespace ff
