/*
 * Keeps a GPU copy of each mesh asked for, along with facts about its shape. Get is the way in: it
 * finds or adds the entry and, when that is new or out of date, has Upload interleave the
 * vertices, fill the buffers and measure the bounds. Upload then calls Classify for convexity and
 * flatness, and uses the flat result to look for a whole rectangle. Uploading, Sweep, Clear and
 * the destructor all need the GL context current.
 */
#include "app/gl/GlMeshCache.h"

#include <algorithm>
#include <cmath>

namespace ff::app {

GlMeshCache::~GlMeshCache() {
    Clear();
}

GlMeshCache::Key GlMeshCache::KeyOf(const Mesh& mesh) {
    return {mesh.revision()};
}

const GlMeshCache::Gpu* GlMeshCache::Get(Mesh* mesh) {
    if (mesh == nullptr) return nullptr;
    auto [it, added] = entries_.try_emplace(mesh);
    Entry& entry = it->second;
    const Key key = KeyOf(*mesh);
    // Entries are found by the mesh's address, which another mesh could get once the first is
    // gone, so the asset handle is checked as well as the revision.
    if (added || entry.asset.get() != mesh || !(entry.key == key)) {
        entry.asset = mesh;
        entry.key = key;
        Upload(entry, *mesh);
    }
    // An unsound mesh keeps its entry, so it costs no new check until its revision changes.
    return entry.sound ? &entry.gpu : nullptr;
}

void GlMeshCache::Upload(Entry& entry, const Mesh& mesh) {
    ++uploads_;
    const auto& vertices = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& triangles = mesh.triangles();
    entry.sound =
        mesh.problem().empty() && !vertices.empty() && !triangles.empty() && triangles.size() % 3 == 0;
    if (!entry.sound) {
        // Free also zeroes the names, so a later sound revision finds vao 0 below and makes new
        // buffers.
        Free(entry.gpu);
        return;
    }
    // Missing normals or coordinates are drawn facing up and at the texture's corner.
    const bool haveNormals = normals.size() == vertices.size();
    const bool haveUv = uv.size() == vertices.size();
    // Eight floats a vertex (position, normal, texture coordinates): 24 vertices fill 192 floats.
    scratch_.resize(vertices.size() * 8);
    float* out = scratch_.data();
    for (std::size_t i = 0; i < vertices.size(); ++i, out += 8) {
        out[0] = vertices[i].x;
        out[1] = vertices[i].y;
        out[2] = vertices[i].z;
        out[3] = haveNormals ? normals[i].x : 0.0f;
        out[4] = haveNormals ? normals[i].y : 1.0f;
        out[5] = haveNormals ? normals[i].z : 0.0f;
        out[6] = haveUv ? uv[i].x : 0.0f;
        out[7] = haveUv ? uv[i].y : 0.0f;
    }
    Gpu& gpu = entry.gpu;
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STATIC_DRAW);
    // The vertex array records this binding, so it must be made while the vertex array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(uint32_t)),
                 triangles.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(triangles.size());
    Vector3 lo = vertices.front(), hi = vertices.front();
    for (const Vector3& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    // Has to be set before Classify, which takes its tolerance from these bounds.
    gpu.local = Bounds::FromMinMax(lo, hi);
    Classify(vertices, triangles, gpu);
    gpu.rectangle = -1;
    if (gpu.flat && (mesh.primitive == PrimitiveType::Plane || mesh.primitive == PrimitiveType::Quad)) {
        // Whole when its triangles' areas add up to the box's face (no holes left by edits).
        const Vector3 e = gpu.local.extents;
        const float tolerance = e.magnitude() * 1e-4f;
        // The axis along which the box has no thickness (0 for x, 1 for y, 2 for z), or -1 when
        // there is none.
        const int thin = e.x <= tolerance ? 0 : e.y <= tolerance ? 1 : e.z <= tolerance ? 2 : -1;
        double area = 0;
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const Vector3& a = vertices[triangles[i]];
            area += Vector3::Cross(vertices[triangles[i + 1]] - a, vertices[triangles[i + 2]] - a).magnitude() / 2;
        }
        // Extents are half sizes, hence the 4: a 10 by 10 plane has extents of 5 and a face of 4 *
        // 5 * 5 = 100. With half its triangles removed the area is 50, and rectangle stays -1.
        const double whole = thin < 0 ? 0.0 : 4.0 * e[(thin + 1) % 3] * e[(thin + 2) % 3];
        if (whole > 0 && std::fabs(area - whole) <= whole * 1e-4) gpu.rectangle = thin;
    }
}

// Convex: every vertex lies on one side (the same for all) of each triangle's plane, within a
// ten-thousandth of the mesh's size; flat: every vertex lies in the first triangle's plane and
// every triangle winds the same way. Meshes too big to check cheaply count as neither.
void GlMeshCache::Classify(const std::vector<Vector3>& vertices, const std::vector<uint32_t>& triangles, Gpu& gpu) {
    // Both start false, so each early return below means neither.
    gpu.convex = gpu.flat = false;
    constexpr std::size_t kMaxWork = 4'000'000;
    // Each triangle is tested against each vertex: 2,000 of both make exactly 4,000,000 and are
    // still checked.
    if (vertices.size() * (triangles.size() / 3) > kMaxWork) return;
    const float tolerance = gpu.local.size().magnitude() * 1e-4f;
    int side = 0;
    bool flat = true;
    bool first = true;
    Vector3 firstNormal;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector3& a = vertices[triangles[i]];
        const Vector3& b = vertices[triangles[i + 1]];
        const Vector3& c = vertices[triangles[i + 2]];
        const Vector3 normal = Vector3::Cross(b - a, c - a);
        const float length = normal.magnitude();
        // A triangle without area has no plane to test; the negated comparison skips a NaN length
        // too.
        if (!(length > 1e-12f)) continue;
        const Vector3 n = normal / length;
        if (first) {
            first = false;
            firstNormal = n;
            gpu.face[0] = a;
            gpu.face[1] = b;
            gpu.face[2] = c;
        } else if (Vector3::Dot(n, firstNormal) <= 0) {
            // Triangles facing away from the first, as on a double-sided sheet, rule out flat but
            // not convex.
            flat = false;
        }
        float low = 0, high = 0;
        for (const Vector3& v : vertices) {
            const float d = Vector3::Dot(v - a, n);
            low = std::min(low, d);
            high = std::max(high, d);
        }
        // 1 or -1 names the side the vertices lie on, 0 means all in the plane, 2 both sides. With
        // a tolerance of 0.001, low -0.5 and high 0.0002 give -1.
        const int faceSide = high > tolerance ? (low < -tolerance ? 2 : 1) : (low < -tolerance ? -1 : 0);
        if (faceSide == 2) return;  // vertices on both sides: not convex
        if (faceSide != 0) {
            flat = false;
            // One triangle has the vertices in front and another has them behind, so there is no
            // common side.
            if (side != 0 && side != faceSide) return;
            side = faceSide;
        }
    }
    if (first) return;  // no triangle with an area
    gpu.convex = true;
    gpu.flat = flat;
}

void GlMeshCache::Free(Gpu& gpu) {
    if (gpu.vao != 0) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vbo != 0) glDeleteBuffers(1, &gpu.vbo);
    if (gpu.ibo != 0) glDeleteBuffers(1, &gpu.ibo);
    gpu = {};
}

void GlMeshCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // An empty handle means the mesh is gone. The GL names are freed before the erase, which
        // drops the record of them; a pointer Get returned for this entry is dead afterwards.
        if (!it->second.asset) {
            Free(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::Clear() {
    for (auto& [key, entry] : entries_)
        Free(entry.gpu);
    entries_.clear();
}

}  // namespace ff::app
