/*
 * Appends the vertices and triangles of one primitive to a mesh. Build picks the shape; the shape
 * methods add corners through Vertex and join the returned indices through Triangle, which drops
 * flat triangles and turns the others to face along their normals. Shape code can therefore list
 * corners in either winding, but must add them, with outward normals, before joining them. The
 * arrays are not cleared first, and the mesh's size, bounds and revision are left alone.
 */
#include "engine/render/PrimitiveBuilder.h"

#include <cmath>
#include <utility>

#include "engine/math/MathUtil.h"

namespace ff {

// The three arrays grow together, so one index serves position, normal and texture coordinate
// alike.
uint32_t PrimitiveBuilder::Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
    mesh_.vertices_.push_back(p);
    mesh_.normals_.push_back(n);
    mesh_.uv_.push_back(uv);
    return static_cast<uint32_t>(mesh_.vertices_.size() - 1);
}

void PrimitiveBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& v = mesh_.vertices_;
    const auto& n = mesh_.normals_;
    // Its length is twice the triangle's area. The test on it uses a small threshold, not zero,
    // because sin(kPi) in floats is not exactly 0 and the points of a bottom pole differ slightly.
    const Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
    // Rows that meet at a pole give triangles with no area: they draw nothing.
    if (face.sqrMagnitude() < 1e-14f) return;
    // A negative dot product means the face points inwards; swapping two corners reverses it. All
    // three normals are summed because they differ on a curved surface.
    if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
    mesh_.triangles_.insert(mesh_.triangles_.end(), {a, b, c});
}

void PrimitiveBuilder::Grid(const Vector3& center, const Vector3& n, const Vector3& v, float halfU,
                            float halfV, int cells) {
    const Vector3 u = Vector3::Cross(n, v);  // right, seen from the side n points to
    const auto first = static_cast<uint32_t>(mesh_.vertices_.size());
    const float step = 1.0f / static_cast<float>(cells);
    for (int i = 0; i <= cells; ++i) {
        for (int j = 0; j <= cells; ++j) {
            const float s = static_cast<float>(i) * step, t = static_cast<float>(j) * step;
            // Maps 0..1 to -half..+half: on the plane, with half 5 and 10 cells, i = 3 gives s =
            // 0.3 and an offset of -2.
            Vertex(center + u * (halfU * (2 * s - 1)) + v * (halfV * (2 * t - 1)), n, {s, t});
        }
    }
    const auto row = static_cast<uint32_t>(cells + 1);
    for (uint32_t i = 0; i < static_cast<uint32_t>(cells); ++i) {
        for (uint32_t j = 0; j < static_cast<uint32_t>(cells); ++j) {
            // Vertices run along v first, so up is +1 and right is +row. One cell starting at 0
            // has bl 0, tl 1, br 2, tr 3.
            const uint32_t bl = first + i * row + j, tl = bl + 1, br = bl + row, tr = br + 1;
            Triangle(bl, tl, tr);
            Triangle(bl, tr, br);
        }
    }
}

void PrimitiveBuilder::RoundBody(int segments, int rings, float radius, float halfBody) {
    struct Row {
        float theta;
        float lift;
    };
    std::vector<Row> rows;
    if (halfBody == 0) {
        for (int i = 0; i <= rings; ++i)
            rows.push_back({math::kPi * static_cast<float>(i) / static_cast<float>(rings), 0});
    } else {
        // The equator row comes twice, once per cap, so the body between has flat sides.
        const int top = rings / 2 > 0 ? rings / 2 : 1, bottom = rings - top > 0 ? rings - top : 1;
        // 12 rings give each cap 6 and make 14 rows in all; 5 rings split into 2 above and 3
        // below.
        for (int i = 0; i <= top; ++i)
            rows.push_back({math::kPi * 0.5f * static_cast<float>(i) / static_cast<float>(top), halfBody});
        for (int i = 0; i <= bottom; ++i)
            rows.push_back(
                {math::kPi * 0.5f * (1 + static_cast<float>(i) / static_cast<float>(bottom)), -halfBody});
    }
    const float halfHeight = radius + halfBody;
    const auto first = static_cast<uint32_t>(mesh_.vertices_.size());
    for (const Row& r : rows) {
        // The column at the seam is stored twice, with u = 0 and u = 1; sharing it would squeeze
        // the whole texture backwards into the last segment.
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2 * math::kPi * static_cast<float>(j) / static_cast<float>(segments);
            const Vector3 dir{std::sin(r.theta) * std::cos(phi), std::cos(r.theta),
                              std::sin(r.theta) * std::sin(phi)};
            const Vector3 p = dir * radius + Vector3{0, r.lift, 0};
            Vertex(p, dir,
                   {static_cast<float>(j) / static_cast<float>(segments),
                    (p.y + halfHeight) / (2 * halfHeight)});
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r + 1 < rows.size(); ++r) {
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            const uint32_t a = first + r * stride + j, b = a + 1, d = a + stride, c = d + 1;
            Triangle(a, b, c);
            Triangle(a, c, d);
        }
    }
}

void PrimitiveBuilder::Disc(float y, const Vector3& n, int segments, float radius) {
    const uint32_t center = Vertex({0, y, 0}, n, {0.5f, 0.5f});
    for (int j = 0; j < segments; ++j) {
        const float phi = 2 * math::kPi * static_cast<float>(j) / static_cast<float>(segments);
        const float c = std::cos(phi), s = std::sin(phi);
        Vertex({c * radius, y, s * radius}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    // The modulo closes the ring. Listed this way the corners face -y, so the bottom disc keeps
    // the order and Triangle swaps it for the top one.
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j)
        Triangle(center, center + 1 + j, center + 1 + (j + 1) % static_cast<uint32_t>(segments));
}

void PrimitiveBuilder::Cylinder(int segments) {
    constexpr float r = 0.5f, half = 1.0f;
    const auto first = static_cast<uint32_t>(mesh_.vertices_.size());
    for (int j = 0; j <= segments; ++j) {
        const float phi = 2 * math::kPi * static_cast<float>(j) / static_cast<float>(segments);
        const Vector3 n{std::cos(phi), 0, std::sin(phi)};
        const float u = static_cast<float>(j) / static_cast<float>(segments);
        Vertex(n * r + Vector3{0, -half, 0}, n, {u, 0});
        Vertex(n * r + Vector3{0, half, 0}, n, {u, 1});
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
        // Bottom and top vertices alternate, so the next column lies two indices on.
        const uint32_t b0 = first + 2 * j, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        Triangle(b0, t0, t1);
        Triangle(b0, t1, b1);
    }
    Disc(half, Vector3::up, segments, r);
    Disc(-half, Vector3::down, segments, r);
}

void PrimitiveBuilder::Cone(int segments) {
    constexpr float r = 0.5f, h = 1.0f;
    // Perpendicular to the side, which runs inwards by r while rising by h: (-0.5, 1) against (1,
    // 0.5) has a dot product of 0. The normal is thus (0.894, 0.447) outwards and up.
    auto slant = [&](float phi) { return Vector3{std::cos(phi) * h, r, std::sin(phi) * h}.normalized(); };
    const auto first = static_cast<uint32_t>(mesh_.vertices_.size());
    const float step = 2 * math::kPi / static_cast<float>(segments);
    for (int j = 0; j <= segments; ++j) {
        const float phi = step * static_cast<float>(j);
        Vertex({std::cos(phi) * r, -h / 2, std::sin(phi) * r}, slant(phi),
               {static_cast<float>(j) / static_cast<float>(segments), 0});
    }
    // One apex vertex per side, with that side's normal, so the shading does not pinch.
    const auto apex = static_cast<uint32_t>(mesh_.vertices_.size());
    for (int j = 0; j < segments; ++j) {
        const float phi = step * (static_cast<float>(j) + 0.5f);
        Vertex({0, h / 2, 0}, slant(phi), {(static_cast<float>(j) + 0.5f) / static_cast<float>(segments), 1});
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j)
        Triangle(first + j, apex + j, first + j + 1);
    Disc(-h / 2, Vector3::down, segments, r);
}

// The round shapes divide by segments, and RoundBody by rings for a sphere, so both must be
// positive on arrival. A type outside the enum matches no case and adds nothing.
void PrimitiveBuilder::Build(PrimitiveType type, int segments, int rings) {
    switch (type) {
        case PrimitiveType::Cube:
            // Each face has four vertices of its own, 24 in all, because corners shared between
            // faces could not keep flat normals.
            Grid({0.5f, 0, 0}, Vector3::right, Vector3::up, 0.5f, 0.5f, 1);
            Grid({-0.5f, 0, 0}, Vector3::left, Vector3::up, 0.5f, 0.5f, 1);
            Grid({0, 0.5f, 0}, Vector3::up, Vector3::forward, 0.5f, 0.5f, 1);
            Grid({0, -0.5f, 0}, Vector3::down, Vector3::forward, 0.5f, 0.5f, 1);
            Grid({0, 0, 0.5f}, Vector3::forward, Vector3::up, 0.5f, 0.5f, 1);
            Grid({0, 0, -0.5f}, Vector3::back, Vector3::up, 0.5f, 0.5f, 1);
            break;
        case PrimitiveType::Plane:
            Grid({0, 0, 0}, Vector3::up, Vector3::forward, 5, 5, 10);
            break;
        case PrimitiveType::Quad:
            Grid({0, 0, 0}, Vector3::back, Vector3::up, 0.5f, 0.5f, 1);
            break;
        case PrimitiveType::Sphere:
            RoundBody(segments, rings, 0.5f, 0);
            break;
        case PrimitiveType::Capsule:
            // Two caps of 0.5 and a body of 1 give the height of 2.
            RoundBody(segments, rings, 0.5f, 0.5f);
            break;
        case PrimitiveType::Cylinder:
            Cylinder(segments);
            break;
        case PrimitiveType::Cone:
            Cone(segments);
            break;
    }
}

}  // namespace ff
