#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Reflection.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace ff {

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5, Cone = 6 };
FF_ENUM(PrimitiveType, {"Sphere", 0}, {"Capsule", 1}, {"Cylinder", 2}, {"Cube", 3}, {"Plane", 4}, {"Quad", 5},
        {"Cone", 6})

// Triangles to draw: positions, unit normals, texture coordinates and indices, three per
// triangle. Front faces wind clockwise seen from outside (left-handed space), so for a
// triangle a, b, c, Cross(b - a, c - a) points out of the surface.
//
// A library mesh is one of the primitives, stretched by `size` along each axis. At size one
// they are: a cube of side 1, a sphere of diameter 1, a capsule and a cylinder of diameter 1
// and height 2 along y, a plane of 10 x 10 in x and z facing up, a quad of 1 x 1 in x and y
// facing -z, and a cone of diameter 1 and height 1 along y with its apex up; all centred on
// the origin.
class Mesh : public Asset {
    FF_CLASS(Mesh, Asset)
public:
    PrimitiveType primitive = PrimitiveType::Cube;
    Vector3 size{1, 1, 1};
    int segments = 24;  // around the y axis (sphere, capsule, cylinder, cone)
    int rings = 12;     // from pole to pole (sphere, capsule)

    // The shared mesh of a primitive at size one, made on first use and kept for the
    // program's life; it must not be edited. nullptr for a value that is no primitive.
    [[nodiscard]] static Mesh* Primitive(PrimitiveType type);

    [[nodiscard]] const std::vector<Vector3>& vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<Vector3>& normals() const { return normals_; }
    [[nodiscard]] const std::vector<Vector2>& uv() const { return uv_; }
    [[nodiscard]] const std::vector<uint32_t>& triangles() const { return triangles_; }
    [[nodiscard]] const Bounds& bounds() const { return bounds_; }
    [[nodiscard]] int vertexCount() const { return static_cast<int>(vertices_.size()); }
    // Counts changes to the arrays, so the player knows when to upload again.
    [[nodiscard]] uint64_t revision() const { return revision_; }

    // Checks the fields and builds the primitive; returns the problem, or "".
    std::string Prepare() override;

    // ---- meshes made in code ----
    void SetVertices(std::vector<Vector3> vertices);
    void SetNormals(std::vector<Vector3> normals);
    void SetUVs(std::vector<Vector2> uv);
    void SetTriangles(std::vector<uint32_t> triangles);
    void RecalculateBounds();
    // What keeps the mesh from being drawn (an index past the vertices, arrays of different
    // lengths), or "" when it is sound. The player draws only sound meshes.
    [[nodiscard]] std::string problem() const;

private:
    friend class PrimitiveBuilder;

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<uint32_t> triangles_;
    Bounds bounds_;
    uint64_t revision_ = 0;
};

}  // namespace ff
