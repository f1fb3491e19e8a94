#include <gtest/gtest.h>

#include <string>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/detail/DetourMesh.h"
#include "engine/platform/Random.h"

namespace ff::detail {
namespace {

// A 40 m floor with crates of 1 to 3 m (their tops walkable, out of reach from the floor), a
// low step that is climbed, and a separate floor beyond a gap.
std::unique_ptr<DetourMesh> Yard() {
    NavMeshGeometry g;
    g.AddFloor({0, 0, 0}, 40, 40);
    g.AddFloor({30, 0, 0}, 10, 10);
    Random random(5);
    for (int i = 0; i < 12; ++i) {
        const Vector3 size{random.Range(2.5f, 6.0f), random.Range(1.0f, 3.0f), random.Range(2.5f, 6.0f)};
        const Vector3 at{random.Range(-15.0f, 15.0f), size.y / 2, random.Range(-15.0f, 15.0f)};
        g.AddBox(Matrix4x4::TRS(at, Quaternion::Euler(0, random.Range(0.0f, 90.0f), 0), Vector3::one), {},
                 size, 0);
    }
    g.AddBox(Matrix4x4::Translate({-17, 0.15f, -17}), {}, {4, 0.3f, 4}, 0);
    std::string problem;
    auto mesh = DetourMesh::Bake(g, NavMeshBuildSettings{}, problem);
    EXPECT_NE(mesh, nullptr) << problem;
    return mesh;
}

// The nearest point looked for in a small box first is the one the wide box finds, for points
// on the floor, inside crates, over their tops and above or below the mesh.
TEST(DetourMeshTest, NearestIsTheWideQuerysAnswer) {
    const auto mesh = Yard();
    ASSERT_NE(mesh, nullptr);
    const dtQueryFilter filter = DetourMesh::Filter(
        -1, std::array<float, kNavAreaCount>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    const Vector3 reach{5, 5, 5};
    int checked = 0;
    for (float y : {-3.0f, 0.0f, 0.9f, 1.6f, 2.4f, 3.5f, 7.0f}) {
        for (float x = -24; x <= 38; x += 0.7f) {
            for (float z = -24; z <= 24; z += 0.7f) {
                const Vector3 p{x, y, z};
                Vector3 ours;
                const dtPolyRef ref = mesh->Nearest(p, reach, filter, ours);
                dtPolyRef wide = 0;
                float theirs[3] = {0, 0, 0};
                mesh->query().findNearestPoly(DtPoint(p).v, DtPoint(reach).v, &filter, &wide, theirs);
                ASSERT_EQ(ref, wide) << x << ", " << y << ", " << z;
                if (ref != 0) {
                    ASSERT_EQ(ours, FromDt(theirs)) << x << ", " << y << ", " << z;
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 10000);
}

// Polygons are in one island exactly when a path joins them: the crates' tops and the far floor
// are islands of their own, the climbed step is part of the floor.
TEST(DetourMeshTest, IslandsAreWhatPathsJoin) {
    const auto mesh = Yard();
    ASSERT_NE(mesh, nullptr);
    const dtQueryFilter filter = DetourMesh::Filter(
        -1, std::array<float, kNavAreaCount>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    Vector3 at;
    const dtPolyRef home = mesh->Nearest({-19, 0, 19}, {1, 1, 1}, filter, at);
    ASSERT_NE(home, 0u);
    const dtNavMesh& nav = mesh->mesh();
    const dtMeshTile* tile = std::as_const(nav).getTile(0);
    const dtPolyRef base = nav.getPolyRefBase(tile);
    int islands = 0, joined = 0;
    for (int p = 0; p < tile->header->polyCount; ++p) {
        const dtPolyRef ref = base | static_cast<dtPolyRef>(p);
        float centre[3] = {0, 0, 0};
        const dtPoly& poly = tile->polys[p];
        for (int v = 0; v < poly.vertCount; ++v)
            for (int k = 0; k < 3; ++k)
                centre[k] += tile->verts[poly.verts[v] * 3 + k] / static_cast<float>(poly.vertCount);
        dtPolyRef path[256];
        int count = 0;
        mesh->query().findPath(home, ref, DtPoint(at).v, centre, &filter, path, &count, 256);
        const bool reached = count > 0 && path[count - 1] == ref;
        ASSERT_EQ(reached, mesh->Island(ref, filter) == mesh->Island(home, filter)) << "polygon " << p;
        (reached ? joined : islands) += 1;
    }
    EXPECT_GT(joined, 0);
    EXPECT_GT(islands, 10) << "the crates' tops and the far floor";
    EXPECT_EQ(mesh->Island(0, filter), -1);
    EXPECT_EQ(mesh->Island(home, DetourMesh::Filter(0, {})), -1) << "a mask that lets nothing through";
}

}  // namespace
}  // namespace ff::detail
