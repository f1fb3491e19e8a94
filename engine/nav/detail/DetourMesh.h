#pragma once

// Private to the .cpp files of engine/nav: it brings in Detour, which stays out of the
// module's public headers.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshGeometry.h"

namespace ff::detail {

// What a bake makes from the same input: part of the key of kept bakes (BakeCache), so a
// change to Bake that changes its output must raise it.
inline constexpr uint32_t kBakeVersion = 1;

// Areas a mask can name: Detour keeps polygon flags in 16 bits.
inline constexpr int kNavAreaCount = 16;
// Polygons one path search keeps; a longer way comes back partial. Straight paths along it
// have at most two corners more.
inline constexpr int kMaxPathPolys = 256;
inline constexpr int kMaxStraight = kMaxPathPolys + 2;

inline void ToDt(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
inline Vector3 FromDt(const float* v) {
    return {v[0], v[1], v[2]};
}
// A point as the float triple Detour takes.
struct DtPoint {
    float v[3];
    explicit DtPoint(const Vector3& p) : v{p.x, p.y, p.z} {}
};

// A baked mesh and the query object that searches it. Each polygon's flags are the bit of its
// area, so an area mask is the filter's include flags as it is.
class DetourMesh {
public:
    DetourMesh() = default;
    ~DetourMesh();
    DetourMesh(const DetourMesh&) = delete;
    DetourMesh& operator=(const DetourMesh&) = delete;

    // Builds the mesh from triangles; nullptr with `problem` set when nothing walkable comes
    // out (no input, a degenerate input, settings that cannot work).
    static std::unique_ptr<DetourMesh> Bake(const NavMeshGeometry& geometry,
                                            const NavMeshBuildSettings& settings, std::string& problem);

    // A mesh from the packed data of its one tile (as a bake made it), which it takes over
    // (freed also when it is refused); nullptr when Detour does not accept the data.
    static std::unique_ptr<DetourMesh> Adopt(unsigned char* data, int dataSize, const NavMeshBuildSettings& s,
                                             std::string& problem);
    // The packed tile, as Adopt takes it.
    [[nodiscard]] std::pair<const unsigned char*, int> Data() const;

    [[nodiscard]] dtNavMesh& mesh() const { return *mesh_; }
    [[nodiscard]] dtNavMeshQuery& query() const { return *query_; }
    [[nodiscard]] const NavMeshBuildSettings& settings() const { return settings_; }
    [[nodiscard]] int polygonCount() const { return polygons_; }

    // A filter passing the areas of `areaMask` with the given per-area costs.
    static dtQueryFilter Filter(int areaMask, const std::array<float, kNavAreaCount>& costs);

    // The nearest polygon point within the box around `center`; 0 when none. A box wider than
    // the mesh is cut to what still covers it: Detour visits every tile-sized cell the box
    // touches, so a huge reach (or agent size) would stall the frame for nothing.
    dtPolyRef Nearest(const Vector3& center, const Vector3& halfExtents, const dtQueryFilter& filter,
                      Vector3& point) const;

    // The part of the mesh a polygon is in, among the polygons the filter lets through: two
    // polygons in different parts have no path between them. -1 for a polygon the filter stops
    // (or not of this mesh). Worked out once for each filter's flags.
    int Island(dtPolyRef ref, const dtQueryFilter& filter) const;
    // As Nearest, but only on the polygons of `island`.
    dtPolyRef NearestOn(int island, const Vector3& center, const Vector3& halfExtents,
                        const dtQueryFilter& filter, Vector3& point) const;

private:
    struct Islands {
        unsigned short include = 0, exclude = 0;
        std::vector<int> of;  // the island of each polygon of the tile
    };
    const Islands& IslandsFor(const dtQueryFilter& filter) const;
    void Reach(const Vector3& center, const Vector3& halfExtents, float* c, float* e) const;

    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    NavMeshBuildSettings settings_;
    int polygons_ = 0;
    float climb_ = 0;                       // the step the search forgives over a polygon
    std::array<float, 3> bmin_{}, bmax_{};  // bounds of the baked surface
    mutable std::vector<Islands> islands_;  // by filter flags, as asked for
};

}  // namespace ff::detail
