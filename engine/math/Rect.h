#pragma once

#include "engine/math/Vector2.h"

namespace ff {

// An axis-aligned rectangle by its lower-left corner and size (screen pixels, UI layout,
// camera viewports). y grows upwards, as screen points do.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    static Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    [[nodiscard]] float xMin() const { return x; }
    [[nodiscard]] float yMin() const { return y; }
    [[nodiscard]] float xMax() const { return x + width; }
    [[nodiscard]] float yMax() const { return y + height; }
    [[nodiscard]] Vector2 position() const { return {x, y}; }
    [[nodiscard]] Vector2 size() const { return {width, height}; }
    [[nodiscard]] Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Lower and left edges inside, upper and right outside, so tiled rectangles never
    // both claim a point.
    [[nodiscard]] bool Contains(const Vector2& p) const {
        return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace ff
