#pragma once

#include "engine/core/Engine.h"
#include "engine/math/Matrix4x4.h"

namespace ff::game {

// What gizmo-drawing behaviours draw with in the debug gizmo pass (the player's --gizmos):
// wire shapes as the frame's debug lines, in `color`, placed by `matrix` (shapes only; rays
// are in world space).
class GizmoPen {
public:
    Color color = Color::white;
    Matrix4x4 matrix = Matrix4x4::identity();

    void DrawRay(const Vector3& from, const Vector3& direction) const;
    // The twelve edges of a box of `size` about `center`.
    void DrawWireCube(const Vector3& center, const Vector3& size) const;
    // Three circles of `radius` about `center`, one in each axis plane.
    void DrawWireSphere(const Vector3& center, float radius) const;

private:
    void Line(const Vector3& a, const Vector3& b) const;
};

}  // namespace ff::game
