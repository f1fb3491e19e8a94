/*
 * Holds triangle geometry that is either generated from a primitive description or supplied
 * through the setters. Prepare checks the description, builds the shape, scales it and updates the
 * bounds. Each successful Prepare and each setter call raises the revision, so a holder of an
 * older number can tell that the data changed. The setters accept data unchecked; problem() tests
 * whether the buffers fit together once they are all in place.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>
#include <memory>

#include "engine/render/PrimitiveBuilder.h"

namespace ff {

FF_REGISTER(Mesh) {
    t.FF_FIELD(primitive).FF_FIELD(size).FF_FIELD(segments).FF_FIELD(rings);
}

namespace {
constexpr int kMaxDivisions = 256;
// Indexed by the value of PrimitiveType, so the order must match the enum. The array's size also
// bounds the valid types in Primitive and Prepare.
constexpr std::array<const char*, 7> kPrimitiveNames{"Sphere", "Capsule", "Cylinder", "Cube",
                                                     "Plane",  "Quad",    "Cone"};
}  // namespace

// Builds each shape on first request and then hands out the same mesh, so a change made through
// the pointer is seen by everyone who uses that primitive. The cache keeps ownership; callers must
// not delete the result.
Mesh* Mesh::Primitive(PrimitiveType type) {
    static std::array<std::unique_ptr<Mesh>, kPrimitiveNames.size()> cache;
    const auto index = static_cast<std::size_t>(type);
    // A negative enum value turns into a huge index in the cast, so this one test covers both
    // ends.
    if (index >= cache.size()) return nullptr;
    if (!cache[index]) {
        auto mesh = std::make_unique<Mesh>();
        mesh->primitive = type;
        mesh->SetId(std::string("primitives/") + kPrimitiveNames[index]);
        (void)mesh->Prepare();  // the defaults are always sound
        cache[index] = std::move(mesh);
    }
    return cache[index].get();
}

// All checks come before the buffers are cleared, so a rejected description leaves the earlier
// geometry and revision as they were.
std::string Mesh::Prepare() {
    const auto index = static_cast<std::size_t>(primitive);
    if (index >= kPrimitiveNames.size())
        return "unknown primitive " + std::to_string(static_cast<int>(primitive));
    // The negated test catches NaN, and isfinite catches infinity. A zero size would also divide
    // by zero in the normal scaling below.
    for (int i = 0; i < 3; ++i)
        if (!(size[i] > 0) || !std::isfinite(size[i]))
            return "size must be positive on every axis, got [" + std::to_string(size.x) + ", " +
                   std::to_string(size.y) + ", " + std::to_string(size.z) + "]";
    if (segments < 3 || segments > kMaxDivisions)
        return "segments must lie in 3.." + std::to_string(kMaxDivisions) + ", got " +
               std::to_string(segments);
    if (rings < 2 || rings > kMaxDivisions)
        return "rings must lie in 2.." + std::to_string(kMaxDivisions) + ", got " + std::to_string(rings);

    vertices_.clear();
    normals_.clear();
    uv_.clear();
    triangles_.clear();
    PrimitiveBuilder(*this).Build(primitive, segments, rings);
    // A stretch along an axis tilts normals the other way: they scale by the inverse.
    for (auto& v : vertices_)
        v.Scale(size);
    // With size (2, 1, 1) the normal (0.707, 0.707, 0) becomes (0.354, 0.707, 0), which normalizes
    // to (0.447, 0.894, 0): it leans away from the stretched axis.
    for (auto& n : normals_)
        n = Vector3{n.x / size.x, n.y / size.y, n.z / size.z}.normalized();
    RecalculateBounds();
    ++revision_;
    return {};
}

// The only setter that recomputes the bounds, since they depend on positions alone.
void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    ++revision_;
    RecalculateBounds();
}
void Mesh::SetNormals(std::vector<Vector3> normals) {
    normals_ = std::move(normals);
    ++revision_;
}
void Mesh::SetUVs(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    ++revision_;
}
void Mesh::SetTriangles(std::vector<uint32_t> triangles) {
    triangles_ = std::move(triangles);
    ++revision_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from the first vertex, not from zero, so a mesh away from the origin does not get
    // bounds that reach back to it.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const auto& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

// Returns the first mismatch, or an empty string. Normals and texture coordinates may be left out
// entirely, but when present there must be one per vertex.
std::string Mesh::problem() const {
    if (triangles_.size() % 3 != 0)
        return "the index count " + std::to_string(triangles_.size()) + " is not a multiple of 3";
    if (!normals_.empty() && normals_.size() != vertices_.size())
        return std::to_string(normals_.size()) + " normals for " + std::to_string(vertices_.size()) +
               " vertices";
    if (!uv_.empty() && uv_.size() != vertices_.size())
        return std::to_string(uv_.size()) + " texture coordinates for " + std::to_string(vertices_.size()) +
               " vertices";
    // With 4 vertices the valid indices are 0 to 3; an index of 4 is reported along with its place
    // in the list.
    for (std::size_t i = 0; i < triangles_.size(); ++i)
        if (triangles_[i] >= vertices_.size())
            return "index " + std::to_string(i) + " refers to vertex " + std::to_string(triangles_[i]) +
                   " of " + std::to_string(vertices_.size());
    return {};
}

}  // namespace ff
