#pragma once

#include <cassert>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace ff {

// 4x4 transform acting on column vectors (p' = M * p), stored column-major so m can be handed
// to OpenGL as is: element (row, col) lives at m[col * 4 + row]. The default value is identity.
struct Matrix4x4 {
    float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                   0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    static constexpr Matrix4x4 identity() { return Matrix4x4{}; }
    static constexpr Matrix4x4 zero() { return Matrix4x4{{}}; }

    // Out-of-range indices assert in debug builds and are clamped to 0..3 otherwise.
    constexpr float& operator()(int row, int col) { return m[Index(row, col)]; }
    constexpr float operator()(int row, int col) const { return m[Index(row, col)]; }

    // Scale first, then rotate, then translate: TRS(t, r, s) == Translate(t) * Rotate(r) * Scale(s).
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
    static constexpr Matrix4x4 Translate(const Vector3& v) {
        Matrix4x4 r;
        r.m[12] = v.x;
        r.m[13] = v.y;
        r.m[14] = v.z;
        return r;
    }
    static Matrix4x4 Rotate(const Quaternion& q);
    static constexpr Matrix4x4 Scale(const Vector3& v) {
        Matrix4x4 r;
        r.m[0] = v.x;
        r.m[5] = v.y;
        r.m[10] = v.z;
        return r;
    }

    // Projection from the camera's own left-handed space (x right, y up, looking down +z) into
    // OpenGL clip space: after the divide, z = zNear maps to -1 and z = zFar to +1, and w_clip
    // is the view depth z. fovDegrees is the vertical field of view, aspect is width / height.
    // Degenerate arguments (aspect 0, fov 0 or 180, zNear == zFar) give identity.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    // Maps the box to -1..1 on every axis, zNear -> -1 and zFar -> +1 (same +z view direction as
    // Perspective). An empty range on any axis gives identity.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // World-to-view matrix for a camera at eye facing target: the inverse of
    // TRS(eye, LookRotation(target - eye, up), one).
    static Matrix4x4 LookAt(const Vector3& eye, const Vector3& target, const Vector3& up = Vector3::up);

    // General inverse. A singular matrix (determinant 0 or not finite) gives the zero matrix.
    Matrix4x4 inverse() const;
    constexpr Matrix4x4 transpose() const {
        Matrix4x4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row)
                r.m[row * 4 + c] = m[c * 4 + row];
        return r;
    }
    float determinant() const;

    // Full transform with perspective divide; when w comes out (nearly) zero the divide is skipped.
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform (ignores the bottom row); the fast path for TRS matrices.
    constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Upper 3x3 only: directions are not translated.
    constexpr Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    constexpr Vector4 GetColumn(int col) const {
        const int c = Index(0, col);
        return {m[c], m[c + 1], m[c + 2], m[c + 3]};
    }
    constexpr Vector4 GetRow(int row) const {
        const int r = Index(row, 0);
        return {m[r], m[r + 4], m[r + 8], m[r + 12]};
    }
    constexpr void SetColumn(int col, const Vector4& v) {
        const int c = Index(0, col);
        m[c] = v.x;
        m[c + 1] = v.y;
        m[c + 2] = v.z;
        m[c + 3] = v.w;
    }
    constexpr void SetRow(int row, const Vector4& v) {
        const int r = Index(row, 0);
        m[r] = v.x;
        m[r + 4] = v.y;
        m[r + 8] = v.z;
        m[r + 12] = v.w;
    }

    // Exact element comparison.
    friend constexpr bool operator==(const Matrix4x4&, const Matrix4x4&) = default;

private:
    static constexpr int Index(int row, int col) {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        row = row < 0 ? 0 : (row > 3 ? 3 : row);
        col = col < 0 ? 0 : (col > 3 ? 3 : col);
        return col * 4 + row;
    }
};

// a * b applies b first.
constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r = Matrix4x4::zero();
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k)
                s += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

constexpr Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

}  // namespace ff
