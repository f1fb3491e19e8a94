#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace ff {

namespace {

constexpr double kPiD = 3.14159265358979323846;
constexpr double kDeg2RadD = kPiD / 180.0;
constexpr double kRad2DegD = 180.0 / kPiD;

// Conversions and interpolation run in double: the float results then come out correctly rounded
// for the common right-angle cases that gameplay code compares against.
struct QuatD {
    double x, y, z, w;
};

struct Vec3D {
    double x, y, z;
};

QuatD ToD(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion ToF(const QuatD& q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
            static_cast<float>(q.w)};
}

QuatD Mul(const QuatD& a, const QuatD& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

double DotD(const QuatD& a, const QuatD& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// False for a (nearly) zero quaternion, which has no meaningful direction.
bool NormalizeD(QuatD& q) {
    const double n = std::sqrt(DotD(q, q));
    if (!(n > 1e-12) || !std::isfinite(n)) return false;
    q = {q.x / n, q.y / n, q.z / n, q.w / n};
    return true;
}

Vec3D ToD(const Vector3& v) {
    return {v.x, v.y, v.z};
}
double DotD(const Vec3D& a, const Vec3D& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3D CrossD(const Vec3D& a, const Vec3D& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
bool NormalizeD(Vec3D& v) {
    const double n = std::sqrt(DotD(v, v));
    if (!(n > 1e-12) || !std::isfinite(n)) return false;
    v = {v.x / n, v.y / n, v.z / n};
    return true;
}

// Rotation whose columns are the orthonormal basis (right, up, forward).
QuatD FromBasis(const Vec3D& r, const Vec3D& u, const Vec3D& f) {
    const double m00 = r.x, m10 = r.y, m20 = r.z;
    const double m01 = u.x, m11 = u.y, m21 = u.z;
    const double m02 = f.x, m12 = f.y, m22 = f.z;
    const double trace = m00 + m11 + m22;
    QuatD q;
    if (trace > 0.0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    NormalizeD(q);
    return q;
}

// Degrees wrapped into [0, 360), with -0 and a rounded-up 360 both reported as 0.
float WrapDegrees(double deg) {
    double d = std::fmod(deg, 360.0);
    if (d < 0.0) d += 360.0;
    const float f = static_cast<float>(d);
    return (f >= 360.0f || f == 0.0f) ? 0.0f : f;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    const double hx = x * kDeg2RadD * 0.5, hy = y * kDeg2RadD * 0.5, hz = z * kDeg2RadD * 0.5;
    // Turns about one axis are the common case: a zero angle skips its sine and cosine, with
    // the very numbers they give (the sine keeps the zero's sign).
    auto sin = [](double h) { return h == 0 ? h : std::sin(h); };
    auto cos = [](double h) { return h == 0 ? 1.0 : std::cos(h); };
    const QuatD qx{sin(hx), 0.0, 0.0, cos(hx)};
    const QuatD qy{0.0, sin(hy), 0.0, cos(hy)};
    const QuatD qz{0.0, 0.0, sin(hz), cos(hz)};
    return ToF(Mul(Mul(qy, qx), qz));
}

Vector3 Quaternion::eulerAngles() const {
    QuatD q = ToD(*this);
    if (!NormalizeD(q)) return Vector3::zero;
    const double xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    // Rotation matrix entries of Ry * Rx * Rz that isolate each angle.
    const double r12 = 2.0 * (q.y * q.z - q.w * q.x);  // -sin(x)
    const double r10 = 2.0 * (q.x * q.y + q.w * q.z);  //  cos(x) sin(z)
    const double r11 = 1.0 - 2.0 * (xx + zz);          //  cos(x) cos(z)
    const double cosX = std::sqrt(r10 * r10 + r11 * r11);
    const double ex = std::atan2(-r12, cosX);
    double ey, ez;
    if (cosX < 1e-6) {
        // Gimbal lock: only y -/+ z is defined, so put all of it in y.
        const double r00 = 1.0 - 2.0 * (yy + zz);
        const double r01 = 2.0 * (q.x * q.y - q.w * q.z);
        ey = std::atan2(r12 < 0.0 ? r01 : -r01, r00);
        ez = 0.0;
    } else {
        const double r02 = 2.0 * (q.x * q.z + q.w * q.y);  // sin(y) cos(x)
        const double r22 = 1.0 - 2.0 * (xx + yy);          // cos(y) cos(x)
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    }
    return {WrapDegrees(ex * kRad2DegD), WrapDegrees(ey * kRad2DegD), WrapDegrees(ez * kRad2DegD)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    Vec3D a = ToD(axis);
    if (!NormalizeD(a)) return identity();
    const double h = angle * kDeg2RadD * 0.5;
    const double s = std::sin(h);
    return ToF({a.x * s, a.y * s, a.z * s, std::cos(h)});
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    QuatD q = ToD(*this);
    if (!NormalizeD(q)) q = {0.0, 0.0, 0.0, 1.0};
    const double s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (s < 1e-12) {
        angle = 0.0f;
        axis = Vector3::right;
        return;
    }
    angle = static_cast<float>(2.0 * std::atan2(s, q.w) * kRad2DegD);
    axis = {static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s)};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vec3D f = ToD(forward);
    if (!NormalizeD(f)) return identity();
    Vec3D u = ToD(up);
    Vec3D r{0.0, 0.0, 0.0};
    if (NormalizeD(u)) r = CrossD(u, f);
    if (!(DotD(r, r) > 1e-12)) return FromToRotation(Vector3::forward, forward);
    NormalizeD(r);
    return ToF(FromBasis(r, CrossD(f, r), f));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vec3D f = ToD(from), t = ToD(to);
    if (!NormalizeD(f) || !NormalizeD(t)) return identity();
    const double d = DotD(f, t);
    if (d < -1.0 + 1e-10) {
        // Opposite: any perpendicular axis works; pick one well away from from.
        Vec3D axis = std::abs(f.x) < 0.9 ? CrossD(f, {1.0, 0.0, 0.0}) : CrossD(f, {0.0, 1.0, 0.0});
        NormalizeD(axis);
        return ToF({axis.x, axis.y, axis.z, 0.0});
    }
    const Vec3D c = CrossD(f, t);
    QuatD q{c.x, c.y, c.z, 1.0 + d};
    NormalizeD(q);
    return ToF(q);
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, math::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const QuatD qa = ToD(a), qb = ToD(b);
    const double tb = DotD(qa, qb) < 0.0 ? -static_cast<double>(t) : t;
    const double ta = 1.0 - t;
    QuatD r{qa.x * ta + qb.x * tb, qa.y * ta + qb.y * tb, qa.z * ta + qb.z * tb, qa.w * ta + qb.w * tb};
    if (!NormalizeD(r)) return identity();
    return ToF(r);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, math::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    QuatD qa = ToD(a), qb = ToD(b);
    if (!NormalizeD(qa) || !NormalizeD(qb)) return identity();
    double c = DotD(qa, qb);
    if (c < 0.0) {
        qb = {-qb.x, -qb.y, -qb.z, -qb.w};
        c = -c;
    }
    double sa, sb;
    if (c > 1.0 - 1e-9) {
        // Nearly the same rotation: sin(theta) is too small to divide by.
        sa = 1.0 - t;
        sb = t;
    } else {
        const double theta = std::acos(std::min(c, 1.0));
        const double s = std::sin(theta);
        sa = std::sin((1.0 - t) * theta) / s;
        sb = std::sin(t * theta) / s;
    }
    QuatD r{qa.x * sa + qb.x * sb, qa.y * sa + qb.y * sb, qa.z * sa + qb.z * sb, qa.w * sa + qb.w * sb};
    if (!NormalizeD(r)) return identity();
    return ToF(r);
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    const float t = maxDegreesDelta / angle;
    if (std::isnan(t)) return from;
    if (t >= 1.0f) return to;
    // A negative step does not move away; it just stays put.
    return SlerpUnclamped(from, to, std::max(t, 0.0f));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // Angle of conj(a) * b via atan2, which keeps small angles accurate (acos of the dot does not).
    const QuatD r =
        Mul({-static_cast<double>(a.x), -static_cast<double>(a.y), -static_cast<double>(a.z), a.w}, ToD(b));
    const double s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    if (s == 0.0) return 0.0f;
    return static_cast<float>(2.0 * std::atan2(s, std::abs(r.w)) * kRad2DegD);
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const double n2 = DotD(ToD(q), ToD(q));
    if (!(n2 > 1e-24) || !std::isfinite(n2)) return identity();
    return ToF({-q.x / n2, -q.y / n2, -q.z / n2, q.w / n2});
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    QuatD d = ToD(q);
    if (!NormalizeD(d)) return identity();
    return ToF(d);
}

}  // namespace ff
