#pragma once

#include <array>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace ff {

// What a navigation mesh is baked from: triangles and upright blocks, each with its area (0
// walkable, 1 not walkable: it blocks but nothing stands on it, 2 and up walkable with their
// own cost).
struct NavMeshGeometry {
    // A box standing upright (turned about the vertical only): filled column by column, which
    // is solid all through and much cheaper than its twelve triangles on a large floor.
    struct Block {
        std::array<Vector3, 4> corners;  // the footprint in order round its edge; y is unused
        float bottom = 0;
        float top = 0;
        int area = 0;
    };

    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle
    std::vector<int> areas;    // one per triangle
    std::vector<Block> blocks;

    [[nodiscard]] int triangleCount() const { return static_cast<int>(areas.size()); }
    [[nodiscard]] int blockCount() const { return static_cast<int>(blocks.size()); }
    [[nodiscard]] bool empty() const { return areas.empty() && blocks.empty(); }

    // Walkable faces wind so that Cross(b - a, c - a) points up.
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, int area);
    // A box of `size` around `center` in the space of `toWorld`: a block when it stands
    // upright, else twelve triangles.
    void AddBox(const Matrix4x4& toWorld, const Vector3& center, const Vector3& size, int area);
    // A capsule in world space around `center` along the unit `axis`, approximated by a few
    // rings; a height of twice the radius or less is a sphere.
    void AddCapsule(const Vector3& center, const Vector3& axis, float radius, float height, int area);
    // A flat quad facing up, `sizeX` by `sizeZ`, around `center` (floors in tests and tools).
    void AddFloor(const Vector3& center, float sizeX, float sizeZ, int area = 0);

private:
    // A face of a convex shape, wound to face away from `inside`.
    void AddOutward(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& inside, int area);
};

}  // namespace ff
