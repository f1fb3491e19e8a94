/*
 * Breaks wire shapes into straight debug lines. Cubes and spheres pass through Line, which applies
 * the matrix, while rays go straight to the debug drawer.
 */
#include "game/fx/GizmoPen.h"

#include <cmath>

namespace ff::game {

namespace {
constexpr int kCircleSegments = 24;
}

void GizmoPen::Line(const Vector3& a, const Vector3& b) const {
    Debug::DrawLine(matrix.MultiplyPoint(a), matrix.MultiplyPoint(b), color);
}

void GizmoPen::DrawRay(const Vector3& from, const Vector3& direction) const {
    Debug::DrawRay(from, direction, color);
}

void GizmoPen::DrawWireCube(const Vector3& center, const Vector3& size) const {
    const Vector3 h = size * 0.5f;
    // The bits of i pick the side on x, y and z: corner 5 (binary 101) is +x, -y, +z. An edge is
    // drawn from the end whose bit is clear, so corner 0 starts three, corner 7 none, and no edge
    // is drawn twice.
    auto corner = [&](int i) {
        return center + Vector3((i & 1) != 0 ? h.x : -h.x, (i & 2) != 0 ? h.y : -h.y, (i & 4) != 0 ? h.z : -h.z);
    };
    // Corners differing in one bit share an edge.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if ((i & bit) == 0) Line(corner(i), corner(i | bit));
}

void GizmoPen::DrawWireSphere(const Vector3& center, float radius) const {
    constexpr float kStep = 2 * 3.14159265f / kCircleSegments;
    for (int plane = 0; plane < 3; ++plane) {
        auto at = [&](int k) {
            const float c = std::cos(static_cast<float>(k) * kStep) * radius;
            const float s = std::sin(static_cast<float>(k) * kStep) * radius;
            if (plane == 0) return center + Vector3(c, s, 0);
            if (plane == 1) return center + Vector3(c, 0, s);
            return center + Vector3(0, c, s);
        };
        // The last segment runs from step 23 to step 24, a full turn, which closes the circle.
        for (int k = 0; k < kCircleSegments; ++k)
            Line(at(k), at(k + 1));
    }
}

}  // namespace ff::game
