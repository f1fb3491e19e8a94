/*
 * Builds rotation, placement, projection and view matrices, and computes determinants, inverses
 * and projected points. TRS and LookAt both start from Rotate: one scales its columns and adds a
 * position, the other transposes it and adds the rotated eye offset. Determinant and inverse share
 * one set of 2x2 minors, computed in double and narrowed to float at the end. Unusable projection
 * arguments give identity and a singular inverse gives zero, so failure shows only in the returned
 * value.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace ff {

namespace {
constexpr double kPiD = 3.14159265358979323846;
}

// Normalising first lets a quaternion of other than unit length still give a pure rotation, and a
// zero one gives identity. Each column is the image of one axis: for 90 degrees about y, yy and wy
// are both 1, so column 2 becomes (1, 0, 0) and +z turns to +x.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& rot) {
    const Quaternion q = rot.normalized();
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 r;
    r.m[0] = 1.0f - (yy + zz);
    r.m[1] = xy + wz;
    r.m[2] = xz - wy;
    r.m[4] = xy - wz;
    r.m[5] = 1.0f - (xx + zz);
    r.m[6] = yz + wx;
    r.m[8] = xz + wy;
    r.m[9] = yz - wx;
    r.m[10] = 1.0f - (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    Matrix4x4 r = Rotate(rot);
    // Scaling whole columns equals multiplying by Scale on the right, so scale acts along the
    // object's own axes before rotation.
    for (int row = 0; row < 3; ++row) {
        r.m[0 + row] *= scale.x;
        r.m[4 + row] *= scale.y;
        r.m[8 + row] *= scale.z;
    }
    r.m[12] = pos.x;
    r.m[13] = pos.y;
    r.m[14] = pos.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    // The negated range test also rejects a NaN fovDegrees, since every ordered comparison with
    // NaN is false.
    if (!(fovDegrees > 0.0f && fovDegrees < 180.0f) || !(aspect != 0.0f) || !std::isfinite(aspect) ||
        !(zNear != zFar) || !std::isfinite(zNear) || !std::isfinite(zFar)) {
        return identity();
    }
    // Multiplying by pi / 360 halves the angle and converts it to radians: 90 degrees gives
    // tan(45) = 1, so f = 1.
    const double f = 1.0 / std::tan(fovDegrees * (kPiD / 360.0));
    const double n = zNear, fa = zFar;
    // Starting from zero rather than identity leaves element (3, 3) at 0, so w comes out as
    // exactly z.
    Matrix4x4 r = zero();
    r(0, 0) = static_cast<float>(f / aspect);
    r(1, 1) = static_cast<float>(f);
    // With zNear 1 and zFar 3 these two terms are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3
    // gives 3 / 3 = 1.
    r(2, 2) = static_cast<float>((fa + n) / (fa - n));
    r(2, 3) = static_cast<float>(-2.0 * fa * n / (fa - n));
    r(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    const double w = static_cast<double>(right) - left;
    const double h = static_cast<double>(top) - bottom;
    const double d = static_cast<double>(zFar) - zNear;
    // Checking the differences covers the bounds too, because an infinite or NaN bound makes its
    // difference non-finite.
    if (!(w != 0.0 && h != 0.0 && d != 0.0) || !std::isfinite(w) || !std::isfinite(h) || !std::isfinite(d)) {
        return identity();
    }
    Matrix4x4 r;
    r(0, 0) = static_cast<float>(2.0 / w);
    r(1, 1) = static_cast<float>(2.0 / h);
    r(2, 2) = static_cast<float>(2.0 / d);
    // The offset centres the range: left 0 and right 800 give scale 0.0025 and offset -1, so x =
    // 800 lands on 1.
    r(0, 3) = static_cast<float>(-(static_cast<double>(right) + left) / w);
    r(1, 3) = static_cast<float>(-(static_cast<double>(top) + bottom) / h);
    r(2, 3) = static_cast<float>(-(static_cast<double>(zFar) + zNear) / d);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& eye, const Vector3& target, const Vector3& up) {
    // The camera-to-world rotation is orthonormal, so its inverse is its transpose.
    const Matrix4x4 rot = Rotate(Quaternion::LookRotation(target - eye, up));
    Matrix4x4 view = rot.transpose();
    // The eye must land on the origin, so the translation is minus the rotated eye. For an eye at
    // (0, 0, -10) facing the origin, m[14] is 10.
    const Vector3 t = view.MultiplyVector(eye);
    view.m[12] = -t.x;
    view.m[13] = -t.y;
    view.m[14] = -t.z;
    return view;
}

namespace {

// 2x2 minors of the top and bottom row pairs; shared by determinant() and inverse().
struct Minors {
    // Both arrays order column pairs as 01, 02, 03, 12, 13, 23; s uses rows 0 and 1, c uses rows 2
    // and 3.
    double s[6];
    double c[6];
    double det;
};

Minors ComputeMinors(const Matrix4x4& mat) {
    auto a = [&mat](int row, int col) { return static_cast<double>(mat.m[col * 4 + row]); };
    Minors k;
    k.s[0] = a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
    k.s[1] = a(0, 0) * a(1, 2) - a(0, 2) * a(1, 0);
    k.s[2] = a(0, 0) * a(1, 3) - a(0, 3) * a(1, 0);
    k.s[3] = a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1);
    k.s[4] = a(0, 1) * a(1, 3) - a(0, 3) * a(1, 1);
    k.s[5] = a(0, 2) * a(1, 3) - a(0, 3) * a(1, 2);
    k.c[5] = a(2, 2) * a(3, 3) - a(2, 3) * a(3, 2);
    k.c[4] = a(2, 1) * a(3, 3) - a(2, 3) * a(3, 1);
    k.c[3] = a(2, 1) * a(3, 2) - a(2, 2) * a(3, 1);
    k.c[2] = a(2, 0) * a(3, 3) - a(2, 3) * a(3, 0);
    k.c[1] = a(2, 0) * a(3, 2) - a(2, 2) * a(3, 0);
    k.c[0] = a(2, 0) * a(3, 1) - a(2, 1) * a(3, 0);
    // Each s[i] meets c[5 - i], the minor of the two remaining columns; changing the index order
    // breaks this pairing and the signs.
    k.det = k.s[0] * k.c[5] - k.s[1] * k.c[4] + k.s[2] * k.c[3] + k.s[3] * k.c[2] - k.s[4] * k.c[1] +
            k.s[5] * k.c[0];
    return k;
}

}  // namespace

float Matrix4x4::determinant() const {
    return static_cast<float>(ComputeMinors(*this).det);
}

Matrix4x4 Matrix4x4::inverse() const {
    const Minors k = ComputeMinors(*this);
    if (k.det == 0.0 || !std::isfinite(k.det)) return zero();
    auto a = [this](int row, int col) { return static_cast<double>(m[col * 4 + row]); };
    const double* s = k.s;
    const double* c = k.c;
    const double inv = 1.0 / k.det;
    double r[4][4];  // r[row][col]
    // These are cofactors already transposed: columns 0 and 1 of r combine c with rows 1 and 0,
    // columns 2 and 3 combine s with rows 3 and 2.
    r[0][0] = a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3];
    r[0][1] = -a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3];
    r[0][2] = a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3];
    r[0][3] = -a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3];
    r[1][0] = -a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1];
    r[1][1] = a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1];
    r[1][2] = -a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1];
    r[1][3] = a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1];
    r[2][0] = a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0];
    r[2][1] = -a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0];
    r[2][2] = a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0];
    r[2][3] = -a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0];
    r[3][0] = -a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0];
    r[3][1] = a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0];
    r[3][2] = -a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0];
    r[3][3] = a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0];
    Matrix4x4 out;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            out.m[col * 4 + row] = static_cast<float>(r[row][col] * inv);
    return out;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector4 v = *this * Vector4{p.x, p.y, p.z, 1.0f};
    // Only a w of exactly 0 or a non-finite one skips the divide.
    if (v.w == 0.0f || !std::isfinite(v.w)) return {v.x, v.y, v.z};
    return {v.x / v.w, v.y / v.w, v.z / v.w};
}

}  // namespace ff
