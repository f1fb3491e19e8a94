#pragma once

#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace ff {

// Fills a mesh with one of the primitives at size one; the mesh scales it afterwards.
class PrimitiveBuilder {
public:
    explicit PrimitiveBuilder(Mesh& mesh) : mesh_(mesh) {}

    void Build(PrimitiveType type, int segments, int rings);

private:
    uint32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv);
    // Adds a triangle, turned if needed so that it faces the way its vertex normals do.
    void Triangle(uint32_t a, uint32_t b, uint32_t c);
    // A flat grid of cells facing n, with v its up direction on the face.
    void Grid(const Vector3& center, const Vector3& n, const Vector3& v, float halfU, float halfV, int cells);
    // Rows of latitude from the north pole to the south pole; rows at and above the equator
    // are raised by halfBody and the rest lowered, which makes a capsule of a sphere.
    void RoundBody(int segments, int rings, float radius, float halfBody);
    void Cylinder(int segments);
    void Cone(int segments);
    // A flat disc of triangles from its centre, facing n.
    void Disc(float y, const Vector3& n, int segments, float radius);

    Mesh& mesh_;
};

}  // namespace ff
