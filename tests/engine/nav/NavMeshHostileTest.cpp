// Bad numbers on agents and queries, and two worlds with agents at once.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "tests/engine/nav/NavTestScenes.h"

namespace ff {
namespace {

using navtest::Isolated;
using navtest::Level;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(NavMeshHostileTest, QueriesFarOutsideTheMeshFindNothing) {
    HeadlessWorld w{Isolated()};
    w.AddScene("Walk", Level(false));
    ASSERT_TRUE(w.Load("Walk")) << w.errors();
    auto* agent = w.Get<NavMeshAgent>("/Walker");
    NavMeshHit hit;
    NavMeshPath path;
    for (const Vector3& far : {Vector3{1e30f, 0, 0}, Vector3{0, -1e30f, 0}, Vector3{-3e9f, 0, 3e9f}}) {
        EXPECT_FALSE(NavMesh::SamplePosition(far, hit, 5, NavMesh::AllAreas));
        EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, far, NavMesh::AllAreas, path));
        EXPECT_FALSE(agent->SetDestination(far));
        EXPECT_FALSE(agent->Warp(far));
    }
    // The widest reach still answers.
    EXPECT_TRUE(NavMesh::SamplePosition({0, 50, 0}, hit, kInf, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, kNaN, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, -1, NavMesh::AllAreas));
    EXPECT_TRUE(agent->SetDestination({0, 0, 6}));

    // On a mesh a couple of metres wide the widest reach is thousands of mesh widths.
    NavMeshGeometry small;
    small.AddFloor({0, 0, 0}, 3, 3);
    auto& nav = w.world().GetSystem<NavMeshSystem>();
    nav.Bake(small);
    ASSERT_FALSE(nav.empty()) << w.errors();
    EXPECT_TRUE(NavMesh::SamplePosition({900, 40, -700}, hit, kInf, NavMesh::AllAreas));
    EXPECT_LE(std::abs(hit.position.x), 1.5f);
    agent->radius = 1e7f;  // an agent's size only widens its search for the mesh
    EXPECT_TRUE(agent->Warp({0, 0, 0}));
}

}  // namespace
}  // namespace ff
