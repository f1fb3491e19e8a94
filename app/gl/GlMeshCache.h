#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/render/Mesh.h"

namespace ff::app {

// GL copies of meshes (interleaved position, normal, uv; 32-bit indices). Meshes carry no
// revision, so a mesh is uploaded again when its arrays are replaced or change length; its
// buffers are freed once the asset is gone.
class GlMeshCache {
public:
    struct Gpu {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        GLsizei indexCount = 0;
        Bounds local;         // the box around the uploaded vertices
        bool convex = false;  // cannot hide any of its own outside from a light
        bool flat = false;    // every vertex in one plane, every triangle wound the same way
        Vector3 face[3];      // a triangle with an area (of a flat mesh: how all of them wind)
        // A library plane or quad its triangles cover whole: the local axis it is thin along
        // (its box is then the rectangle, `face` the side it shows); else -1.
        int rectangle = -1;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // nullptr for no mesh, an empty one or one that is not sound (see Mesh::problem()).
    const Gpu* Get(Mesh* mesh);
    void Sweep();
    void Clear();
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    // Uploads so far: a mesh changed in place keeps its GL names, so frames compare this too.
    [[nodiscard]] uint64_t uploads() const { return uploads_; }

private:
    // A freed mesh's address can come back for a new one, so the revision alone is not
    // enough: the entry's weak reference tells the two apart.
    struct Key {
        uint64_t revision = 0;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Ref<Mesh> asset;
        Key key;
        bool sound = false;
        Gpu gpu;
    };
    static Key KeyOf(const Mesh& mesh);
    void Upload(Entry& entry, const Mesh& mesh);
    static void Free(Gpu& gpu);
    static void Classify(const std::vector<Vector3>& vertices, const std::vector<uint32_t>& triangles, Gpu& gpu);

    std::unordered_map<const Mesh*, Entry> entries_;
    std::vector<float> scratch_;
    uint64_t uploads_ = 0;
};

}  // namespace ff::app
