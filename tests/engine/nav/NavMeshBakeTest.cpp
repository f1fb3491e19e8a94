#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/DebugDraw.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSystem.h"
#include "tests/engine/nav/NavTestScenes.h"

namespace ff {
namespace {

using navtest::Isolated;
using navtest::Level;

TEST(NavMeshBakeTest, SceneLoadBakesTheMarkedCollidersAndTheWallCutsTheFloor) {
    HeadlessWorld w(Isolated());
    w.AddScene("Walls", Level(true));
    ASSERT_TRUE(w.Load("Walls")) << w.errors();
    auto& nav = w.world().GetSystem<NavMeshSystem>();
    ASSERT_FALSE(nav.empty()) << w.errors();
    EXPECT_EQ(nav.bakeCount(), 1);

    // The surface lies on the floor top, kept an agent radius from the floor's edge and the
    // wall; nothing is left on top of the wall (too narrow once eroded, too high to climb).
    std::vector<NavMeshTriangle> tris = nav.Triangles();
    ASSERT_FALSE(tris.empty());
    float minX = 1e9f, maxX = -1e9f;
    for (const NavMeshTriangle& t : tris) {
        for (const Vector3& v : {t.a, t.b, t.c}) {
            EXPECT_NEAR(v.y, 0.0f, 0.25f);
            EXPECT_FALSE(std::fabs(v.x) < 8.2f && std::fabs(v.z) < 0.7f) << "a vertex inside the wall";
            minX = std::min(minX, v.x);
            maxX = std::max(maxX, v.x);
        }
        EXPECT_EQ(t.area, 0);
    }
    EXPECT_NEAR(minX, -14.5f, 0.3f);
    EXPECT_NEAR(maxX, 14.5f, 0.3f);

    // Debug lines only when someone draws them: three edges a triangle.
    nav.DrawDebugLines();
    EXPECT_TRUE(w.world().GetSystem<DebugDraw>().lines().empty());
    w.world().GetSystem<DebugDraw>().SetEnabled(true);
    nav.DrawDebugLines(Color::green, 1.0f);
    EXPECT_EQ(w.world().GetSystem<DebugDraw>().lines().size(), tris.size() * 3);

    // Baking again on request gives the same mesh.
    const int polys = nav.polygonCount();
    nav.Bake();
    EXPECT_EQ(nav.bakeCount(), 2);
    EXPECT_EQ(nav.polygonCount(), polys);
}

// A part of the level that comes on after the load (a story level of the scene) joins the
// mesh with one bake, however many markers came on, before the next query; going off, it
// leaves again. An agent walking on it is seated on the new mesh.
TEST(NavMeshBakeTest, MarkersSwitchedOnOrOffAfterTheLoadBakeTheMeshAgainOnceBeforeItIsUsed) {
    HeadlessWorld w(Isolated());
    w.AddScene("Annex", R"({"objects": [
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "NavMeshStatic"},
            {"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
        {"name": "Annex", "active": false, "children": [
            {"name": "East", "position": [30, -0.5, 0], "components": [{"type": "NavMeshStatic"},
                {"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
            {"name": "West", "position": [-30, -0.5, 0], "components": [{"type": "NavMeshStatic"},
                {"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]}]}]})");
    ASSERT_TRUE(w.Load("Annex")) << w.errors();
    auto& nav = w.world().GetSystem<NavMeshSystem>();
    EXPECT_EQ(nav.bakeCount(), 1) << "the load's markers coming on cost no second bake";
    EXPECT_FALSE(nav.stale());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({30, 0, 0}, hit, 1, NavMesh::AllAreas));

    w.Find("/Annex")->SetActive(true);
    EXPECT_TRUE(nav.stale());
    EXPECT_EQ(nav.bakeCount(), 1);
    EXPECT_TRUE(NavMesh::SamplePosition({30, 0, 0}, hit, 1, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({-30, 0, 0}, hit, 1, NavMesh::AllAreas));
    EXPECT_EQ(nav.bakeCount(), 2);
    w.Step(0.02, 3);
    EXPECT_EQ(nav.bakeCount(), 2);

    w.Find("/Annex")->SetActive(false);
    w.Step(0.02);  // an agent-free frame does not need the mesh
    EXPECT_FALSE(NavMesh::SamplePosition({30, 0, 0}, hit, 1, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 1, NavMesh::AllAreas));
    EXPECT_EQ(nav.bakeCount(), 3);
}

// Which colliders a marker takes: static, solid, switched on, active, not a controller, and not
// claimed by a nearer marker (whose area they then get).
TEST(NavMeshBakeTest, MarkersGatherOnlyStaticSolidCollidersOfTheirPart) {
    HeadlessWorld w(Isolated());
    w.AddScene("Gather", R"({"objects": [
        {"name": "Level", "components": [{"type": "NavMeshStatic"}], "children": [
            {"name": "Box", "components": [{"type": "BoxCollider"}]},
            {"name": "Ball", "components": [{"type": "SphereCollider"}]},
            {"name": "Trigger", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true}}]},
            {"name": "Off", "components": [{"type": "BoxCollider", "fields": {"enabled": false}}]},
            {"name": "Hidden", "active": false, "components": [{"type": "BoxCollider"}]},
            {"name": "Crate", "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]},
            {"name": "Hero", "components": [{"type": "CharacterController"}]},
            {"name": "Pit", "components": [{"type": "NavMeshStatic", "fields": {"area": 1}}],
             "children": [{"name": "Edge", "components": [{"type": "BoxCollider"}]}]}
        ]},
        {"name": "Loose", "components": [{"type": "BoxCollider"}]}
    ]})");
    ASSERT_TRUE(w.Load("Gather")) << w.errors();
    NavMeshGeometry g = w.world().GetSystem<NavMeshSystem>().CollectGeometry();
    // Box and Edge stand upright, so they come as blocks; the ball as triangles.
    ASSERT_EQ(g.blockCount(), 2);
    EXPECT_EQ(g.blocks[0].area, 0);
    EXPECT_EQ(g.blocks[1].area, 1) << "the pit's marker claims its child";
    EXPECT_NEAR(g.blocks[0].top - g.blocks[0].bottom, 1, 1e-5f);
    NavMeshGeometry ballOnly;
    ballOnly.AddCapsule({}, Vector3::up, 0.5f, 1.0f, 0);
    EXPECT_EQ(g.triangleCount(), ballOnly.triangleCount());
    for (int a : g.areas)
        EXPECT_EQ(a, 0);

    // A tilted box is no block: its twelve faces go in as triangles.
    NavMeshGeometry tilted;
    tilted.AddBox(Matrix4x4::TRS({}, Quaternion::Euler(20, 30, 0), Vector3::one), {}, {1, 1, 1}, 0);
    EXPECT_EQ(tilted.blockCount(), 0);
    EXPECT_EQ(tilted.triangleCount(), 12);
}

// A collider's centre, size, the object's scale and turn all place the ground.
TEST(NavMeshBakeTest, ScaledAndTurnedCollidersBakeWhereTheyAre) {
    HeadlessWorld w(Isolated());
    w.AddScene("Diamond", R"({"objects": [{"name": "Ground", "position": [0, 1, 0], "rotation": [0, 45, 0],
        "scale": [2, 1, 2], "components": [{"type": "NavMeshStatic"},
        {"type": "BoxCollider", "fields": {"size": [5, 1, 5], "center": [0, -0.5, 0]}}]}]})");
    ASSERT_TRUE(w.Load("Diamond")) << w.errors();
    // A 10 m square turned 45 degrees, its top at y = 1: a diamond with corners 7.07 m out.
    struct Case {
        Vector3 at;
        bool inside;
    };
    for (const Case& c : {Case{{0, 1, 0}, true}, Case{{6, 1, 0}, true}, Case{{0, 1, -6}, true},
                          Case{{4, 1, 4}, false}, Case{{0, 0, 0}, false}}) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y << ", " << c.at.z);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.at, hit, 0.3f, NavMesh::AllAreas), c.inside);
    }
}

// Bad or empty input ends in an empty mesh and a log line, never a crash; queries then find nothing.
TEST(NavMeshBakeTest, EmptyOrUnusableInputBakesToNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        NavMeshGeometry geometry;
        NavMeshBuildSettings settings;
        const char* logged;
    };
    std::vector<Case> cases;
    cases.push_back({"nothing", {}, {}, "no collider is marked"});
    {
        NavMeshGeometry g;  // a wall only: nothing to stand on
        g.AddTriangle({0, 0, 0}, {0, 3, 0}, {3, 3, 0}, 0);
        cases.push_back({"vertical", g, {}, "empty"});
    }
    {
        NavMeshGeometry g;
        g.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
        g.indices = {0, 1, 7, 0, 1};  // an index out of range and a cut-off triangle
        g.areas = {0, 0};
        cases.push_back({"bad indices", g, {}, "bad indices"});
    }
    {
        NavMeshGeometry g;
        g.AddTriangle({nan, 0, 0}, {0, 0, 1}, {1, 0, 0}, 0);
        g.AddTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}, 99);
        cases.push_back({"nan and unknown area", g, {}, "left out"});
    }
    {
        NavMeshGeometry g;
        NavMeshGeometry::Block upsideDown{{{{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}}, 1, -1, 0};
        NavMeshGeometry::Block nanBlock{{{{nan, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}}, 0, 1, 0};
        g.blocks = {upsideDown, nanBlock};
        cases.push_back({"bad blocks", g, {}, "block(s)"});
    }
    {
        NavMeshGeometry g;
        g.AddFloor({}, 0.3f, 0.3f);  // smaller than an agent
        cases.push_back({"tiny", g, {}, "nothing in the geometry is walkable"});
    }
    {
        NavMeshGeometry g;
        g.AddFloor({}, 10, 10, 1);  // all of it not walkable
        cases.push_back({"not walkable", g, {}, "empty"});
    }
    {
        NavMeshGeometry g;
        g.AddFloor({}, 100000, 100000);
        cases.push_back({"huge", g, {}, "raise cellSize"});
    }
    {
        NavMeshGeometry g;
        g.AddFloor({}, 10, 10);
        NavMeshBuildSettings s;
        s.cellSize = 0;
        cases.push_back({"zero cell", g, s, "cannot work"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessWorld w(Isolated());
        auto& nav = w.world().GetSystem<NavMeshSystem>();
        nav.Bake(c.geometry, c.settings);
        EXPECT_TRUE(nav.empty());
        EXPECT_EQ(nav.polygonCount(), 0);
        EXPECT_TRUE(nav.Triangles().empty());
        EXPECT_TRUE(w.log().Contains(c.logged))
            << "log: " << (w.log().entries().empty() ? "" : w.log().entries().back().message);
        NavMeshHit hit;
        EXPECT_FALSE(NavMesh::SamplePosition({}, hit, 100, NavMesh::AllAreas));
        NavMeshPath path;
        EXPECT_FALSE(NavMesh::CalculatePath({}, {1, 0, 1}, NavMesh::AllAreas, path));
    }
}

TEST(NavMeshBakeTest, AnEmptySceneLoadsWithAnEmptyMesh) {
    HeadlessWorld w(Isolated());
    w.AddScene("Bare", R"({"objects": [{"name": "Floorless", "components": [{"type": "NavMeshStatic"}]}]})");
    ASSERT_TRUE(w.Load("Bare")) << w.errors();
    EXPECT_TRUE(w.world().GetSystem<NavMeshSystem>().empty());
    EXPECT_EQ(w.world().GetSystem<NavMeshSystem>().bakeCount(), 1);
    w.Step(0.02, 5);
    EXPECT_EQ(w.log().Count(LogLevel::Error), 0u) << w.errors();
}

TEST(NavMeshBakeTest, SamplingFindsTheNearestPointWithinReachOnTheMaskedAreas) {
    HeadlessWorld w(Isolated());
    w.AddScene("Floor", Level(false));
    ASSERT_TRUE(w.Load("Floor")) << w.errors();
    struct Case {
        const char* name;
        Vector3 source;
        float maxDistance;
        int mask;
        bool found;
        Vector3 position;  // when found
    };
    const Case cases[] = {
        {"just above", {2, 0.5f, 3}, 1, NavMesh::AllAreas, true, {2, 0, 3}},
        {"walkable mask", {2, 0.5f, 3}, 1, 1, true, {2, 0, 3}},
        {"below the floor", {2, -0.8f, 3}, 1, NavMesh::AllAreas, true, {2, 0, 3}},
        {"beside the edge", {16, 0, 0}, 2, NavMesh::AllAreas, true, {14.5f, 0, 0}},
        {"far above", {2, 10, 3}, 2, NavMesh::AllAreas, false, {}},
        {"far beside", {25, 0, 0}, 5, NavMesh::AllAreas, false, {}},
        {"mask without walkable", {2, 0.5f, 3}, 1, ~1, false, {}},
        {"no areas", {2, 0.5f, 3}, 1, 0, false, {}},
        {"zero reach on the mesh", {2, 0, 3}, 0, NavMesh::AllAreas, true, {2, 0, 3}},
        {"zero reach above it", {2, 0.3f, 3}, 0, NavMesh::AllAreas, false, {}},
        {"negative reach", {2, 0, 3}, -1, NavMesh::AllAreas, false, {}},
        {"nan", {std::nanf(""), 0, 0}, 5, NavMesh::AllAreas, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        hit.hit = !c.found;  // overwritten either way
        EXPECT_EQ(NavMesh::SamplePosition(c.source, hit, c.maxDistance, c.mask), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (!c.found) continue;
        EXPECT_NEAR(hit.position.x, c.position.x, 0.3f);
        EXPECT_NEAR(hit.position.y, c.position.y, 0.2f);
        EXPECT_NEAR(hit.position.z, c.position.z, 0.3f);
        EXPECT_NEAR(hit.distance, Vector3::Distance(c.source, hit.position), 1e-4f);
        EXPECT_EQ(hit.mask, 1);
    }
}

TEST(NavMeshBakeTest, PathsGoAroundTheWallAndCostlyAreasAreAvoided) {
    HeadlessWorld w(Isolated());
    w.AddScene("Walls", Level(true));
    ASSERT_TRUE(w.Load("Walls")) << w.errors();
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -6}, {0, 0, 6}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    ASSERT_GE(path.corners.size(), 3u);
    // Around an end of the wall: two corners at least 8.5 m out.
    EXPECT_GT(std::fabs(path.corners[1].x), 8.1f);
    EXPECT_GT(path.length(), 2 * std::sqrt(8.5f * 8.5f + 6.0f * 6.0f) - 0.5f);
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, -6}, {0, 0, 6}, 0, path));
    EXPECT_FALSE(NavMesh::CalculatePath({0, 30, -6}, {0, 0, 6}, NavMesh::AllAreas, path));

    // A floor with a dear patch (area 3) in the middle of the way.
    auto& nav = w.world().GetSystem<NavMeshSystem>();
    nav.Bake(navtest::PatchedFloor());
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_NEAR(path.length(), 16, 0.1f) << "all costs 1: straight across the patch";
    NavMesh::SetAreaCost(3, 10);
    EXPECT_FLOAT_EQ(NavMesh::GetAreaCost(3), 10);
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
    std::string corners;
    float wide = 0;
    for (const Vector3& c : path.corners) {
        wide = std::max(wide, std::fabs(c.z));
        corners += " (" + std::to_string(c.x) + ", " + std::to_string(c.z) + ")";
    }
    EXPECT_GT(wide, 2.9f) << "round the patch; corners:" << corners;
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 2}, hit, 1, NavMesh::AllAreas));
    EXPECT_EQ(hit.mask, 1 << 3);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 2}, hit, 0.5f, 1)) << "only the dear area is this near";
    NavMesh::SetAreaCost(3, 0.1f);
    EXPECT_FLOAT_EQ(NavMesh::GetAreaCost(3), 1) << "raised to 1 to keep the search exact";
    NavMesh::SetAreaCost(40, 2);
    EXPECT_TRUE(w.log().Contains("SetAreaCost"));
    EXPECT_EQ(NavMesh::GetAreaFromName("Walkable"), 0);
    EXPECT_EQ(NavMesh::GetAreaFromName("Not Walkable"), 1);
    EXPECT_EQ(NavMesh::GetAreaFromName("Lava"), -1);
}

// Tilted boxes go in as triangles: their tops are walkable up to the slope limit.
TEST(NavMeshBakeTest, SlopesAreWalkableUpToTheLimit) {
    for (float angle : {0.0f, 30.0f, 44.0f, 46.0f, 60.0f}) {
        SCOPED_TRACE(angle);
        HeadlessWorld w(Isolated());
        auto& nav = w.world().GetSystem<NavMeshSystem>();
        NavMeshGeometry ramp;
        const Quaternion tilt = Quaternion::Euler(0, 0, angle);
        ramp.AddBox(Matrix4x4::TRS({}, tilt, Vector3::one), {}, {12, 0.5f, 6}, 0);
        nav.Bake(ramp);
        const bool walkable = angle < 45;
        EXPECT_EQ(!nav.empty(), walkable);
        NavMeshHit hit;
        const Vector3 top = tilt * Vector3{2, 0.25f, 0};
        EXPECT_EQ(NavMesh::SamplePosition(top, hit, 0.5f, NavMesh::AllAreas), walkable);
        if (walkable) {
            EXPECT_NEAR(hit.position.y, top.y, 0.25f);
        }
    }
}

// Round colliders block as well as boxes: a path passes a column with the agent's radius to spare.
TEST(NavMeshBakeTest, PathsPassRoundColumnsWithClearance) {
    HeadlessWorld w(Isolated());
    auto& nav = w.world().GetSystem<NavMeshSystem>();
    NavMeshGeometry g;
    g.AddFloor({}, 20, 20);
    g.AddCapsule({0, 2, 0}, Vector3::up, 1.0f, 4.0f, 0);
    g.AddCapsule({0, 1, 4}, Vector3::right, 0.5f, 6.0f, 1);  // a log lying across, not walkable
    nav.Bake(g);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0.2f}, {5, 0, 0.2f}, NavMesh::AllAreas, path));
    EXPECT_GT(path.length(), 10.1f);
    for (const Vector3& c : path.corners)
        EXPECT_GT(std::hypot(c.x, c.z), 1.3f) << c.x << ", " << c.z;
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 1.5f, 4}, hit, 0.3f, NavMesh::AllAreas)) << "nothing on the log";
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 4}, hit, 0.3f, NavMesh::AllAreas)) << "nor under it";
}

TEST(NavMeshBakeTest, SceneDataIsChecked) {
    HeadlessWorld w(Isolated());
    w.AddScene("BadArea", R"({"objects": [{"name": "L", "components": [
        {"type": "NavMeshStatic", "fields": {"area": 20}},
        {"type": "NavMeshSettings", "fields": {"cellSize": 0}}]}]})");
    EXPECT_FALSE(w.Load("BadArea"));
    EXPECT_TRUE(w.log().Contains("area 20 is not an area")) << w.errors();
    EXPECT_TRUE(w.log().Contains("cellSize")) << w.errors();
}

}  // namespace
}  // namespace ff
