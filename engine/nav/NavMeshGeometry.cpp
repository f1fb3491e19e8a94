/*
 * Turns boxes, capsules and flat floors into the input of a navigation mesh bake, appending to the
 * shared lists and never clearing them. A box that stands upright becomes one block. Tilted boxes
 * and capsules become triangles, which pass through AddOutward to settle their winding and then
 * AddTriangle to be stored. Floors already wind upwards and go to AddTriangle directly.
 */
#include "engine/nav/NavMeshGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/math/Quaternion.h"

namespace ff {

// Vertices are not shared between triangles: each call adds three vertices, three indices and one
// area, which keeps areas.size() equal to the triangle count.
void NavMeshGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, int area) {
    const auto first = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {first, first + 1, first + 2});
    areas.push_back(area);
}

void NavMeshGeometry::AddOutward(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& inside,
                                 int area) {
    // The normal is compared with the direction from `inside` to the triangle's centroid; if they
    // oppose, swapping b and c reverses the winding. This holds only for a convex shape with
    // `inside` in its interior.
    const Vector3 n = Vector3::Cross(b - a, c - a);
    if (Vector3::Dot(n, (a + b + c) / 3.0f - inside) >= 0)
        AddTriangle(a, b, c, area);
    else
        AddTriangle(a, c, b, area);
}

void NavMeshGeometry::AddBox(const Matrix4x4& toWorld, const Vector3& center, const Vector3& size, int area) {
    const Vector3 h = size * 0.5f;
    std::array<Vector3, 8> p;
    for (int i = 0; i < 8; ++i) {
        // Bit 0 of i picks the x side, bit 1 the y side and bit 2 the z side, so corner 5 is +x,
        // -y, +z.
        const Vector3 local{center.x + ((i & 1) != 0 ? h.x : -h.x), center.y + ((i & 2) != 0 ? h.y : -h.y),
                            center.z + ((i & 4) != 0 ? h.z : -h.z)};
        p[static_cast<std::size_t>(i)] = toWorld.MultiplyPoint3x4(local);
    }
    const Vector3 inside = toWorld.MultiplyPoint3x4(center);
    // Upright: the local y axis maps to the world's vertical and x, z stay level.
    const Vector3 ax = toWorld.MultiplyVector(Vector3::right), ay = toWorld.MultiplyVector(Vector3::up),
                  az = toWorld.MultiplyVector(Vector3::forward);
    // The tolerance grows with the scale of the matrix: unscaled axes give 3e-5, a tilt of about
    // 0.002 degrees.
    const float eps = 1e-5f * (ax.magnitude() + ay.magnitude() + az.magnitude());
    if (std::fabs(ax.y) <= eps && std::fabs(az.y) <= eps && std::fabs(ay.x) <= eps &&
        std::fabs(ay.z) <= eps && std::fabs(ay.y) > eps) {
        Block b;
        b.corners = {p[0], p[1], p[5], p[4]};  // bits 0, x, x+z, z: round the footprint
        // Corners 0 and 2 differ only in local y; min and max keep bottom below top even when the
        // matrix flips that axis.
        b.bottom = std::min(p[0].y, p[2].y);
        b.top = std::max(p[0].y, p[2].y);
        b.area = area;
        blocks.push_back(b);
        return;
    }
    // Corners of each face by their bits; the winding is settled against the centre.
    static constexpr int kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : kFaces) {
        const Vector3& a = p[static_cast<std::size_t>(f[0])];
        const Vector3& b = p[static_cast<std::size_t>(f[1])];
        const Vector3& c = p[static_cast<std::size_t>(f[2])];
        const Vector3& d = p[static_cast<std::size_t>(f[3])];
        AddOutward(a, b, c, inside, area);
        AddOutward(a, c, d, inside, area);
    }
}

void NavMeshGeometry::AddCapsule(const Vector3& center, const Vector3& axis, float radius, float height,
                                 int area) {
    constexpr int kSides = 8;
    constexpr int kCapRings = 2;  // rings per half-sphere between its pole and its equator
    const Vector3 up = axis.sqrMagnitude() > 1e-8f ? axis.normalized() : Vector3::up;
    // Half the length of the straight part: radius 0.5 and height 2 give 0.5, and a height up to
    // twice the radius gives 0.
    const float half = std::max(0.0f, height * 0.5f - radius);
    // Two directions across the axis.
    const Vector3 helper = std::fabs(up.y) < 0.9f ? Vector3::up : Vector3::right;
    // The helper must not be near parallel to the axis, or this cross product would have almost no
    // length to normalize.
    const Vector3 u = Vector3::Cross(up, helper).normalized();
    const Vector3 v = Vector3::Cross(up, u);

    // Rings from the bottom pole to the top pole; the poles are rings of one point.
    std::vector<std::array<Vector3, kSides>> rings;
    auto ring = [&](float along, float across) {
        std::array<Vector3, kSides> r;
        for (int s = 0; s < kSides; ++s) {
            const float a = 2.0f * math::kPi * static_cast<float>(s) / kSides;
            r[static_cast<std::size_t>(s)] =
                center + up * along + (u * std::cos(a) + v * std::sin(a)) * across;
        }
        rings.push_back(r);
    };
    for (int i = 0; i <= kCapRings; ++i) {
        const float t = math::kPi * 0.5f * static_cast<float>(i) / kCapRings;  // 0 at the pole
        ring(-half - radius * std::cos(t), radius * std::sin(t));
    }
    // Counts down so that the rings keep rising along the axis; the loop below joins neighbours in
    // the list.
    for (int i = kCapRings; i >= 0; --i) {
        const float t = math::kPi * 0.5f * static_cast<float>(i) / kCapRings;
        ring(half + radius * std::cos(t), radius * std::sin(t));
    }
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        for (std::size_t s = 0; s < kSides; ++s) {
            const std::size_t n = (s + 1) % kSides;
            const Vector3 &a = rings[r][s], &b = rings[r][n], &c = rings[r + 1][n], &d = rings[r + 1][s];
            // At a pole the ring's points coincide, so one of the quad's two triangles has no area
            // and is skipped.
            if ((b - a).sqrMagnitude() > 1e-12f) AddOutward(a, b, c, center, area);
            if ((c - d).sqrMagnitude() > 1e-12f) AddOutward(a, c, d, center, area);
        }
    }
}

void NavMeshGeometry::AddFloor(const Vector3& center, float sizeX, float sizeZ, int area) {
    const float hx = sizeX * 0.5f, hz = sizeZ * 0.5f;
    const Vector3 a = center + Vector3{-hx, 0, -hz}, b = center + Vector3{-hx, 0, hz};
    const Vector3 c = center + Vector3{hx, 0, hz}, d = center + Vector3{hx, 0, -hz};
    // Going from -z to +z and then to +x makes the cross product point up, as walkable faces need.
    AddTriangle(a, b, c, area);
    AddTriangle(a, c, d, area);
}

}  // namespace ff
