// Bad numbers on agents and queries, and two worlds with agents at once.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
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

// Whatever a scene or code puts in an agent's numbers, the body stays a finite point over the
// floor (x and z within 15 m) with a finite rotation, and the frame goes on.
TEST(NavMeshHostileTest, BadAgentNumbersNeverThrowTheBodyOffTheFloor) {
    struct Case {
        const char* name;
        std::function<void(NavMeshAgent&)> set;
    };
    const std::vector<Case> cases = {
        {"speed nan", [](NavMeshAgent& a) { a.speed = kNaN; }},
        {"speed inf", [](NavMeshAgent& a) { a.speed = kInf; }},
        {"speed huge", [](NavMeshAgent& a) { a.speed = 1e30f; }},
        {"speed negative", [](NavMeshAgent& a) { a.speed = -3; }},
        {"acceleration nan", [](NavMeshAgent& a) { a.acceleration = kNaN; }},
        {"acceleration inf, no braking",
         [](NavMeshAgent& a) {
             a.acceleration = kInf;
             a.speed = kInf;
             a.autoBraking = false;
         }},
        {"angular speed nan", [](NavMeshAgent& a) { a.angularSpeed = kNaN; }},
        {"angular speed inf", [](NavMeshAgent& a) { a.angularSpeed = kInf; }},
        {"stopping distance nan", [](NavMeshAgent& a) { a.stoppingDistance = kNaN; }},
        {"stopping distance inf", [](NavMeshAgent& a) { a.stoppingDistance = kInf; }},
        {"stopping distance negative", [](NavMeshAgent& a) { a.stoppingDistance = -2; }},
        {"radius and height nan",
         [](NavMeshAgent& a) {
             a.radius = kNaN;
             a.height = kNaN;
         }},
        {"radius and height huge",
         [](NavMeshAgent& a) {
             a.radius = 1e7f;
             a.height = 1e7f;
         }},
        {"base offset nan", [](NavMeshAgent& a) { a.baseOffset = kNaN; }},
        {"base offset inf", [](NavMeshAgent& a) { a.baseOffset = kInf; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessWorld w{Isolated()};
        w.AddScene("Walk", Level(true));
        ASSERT_TRUE(w.Load("Walk")) << w.errors();
        auto* agent = w.Get<NavMeshAgent>("/Walker");
        ASSERT_TRUE(agent->SetDestination({0, 0, 6}));  // seated with sane numbers, then spoiled
        c.set(*agent);
        w.Step(0.02, 20);
        (void)agent->SetDestination({3, 0, 6});
        (void)agent->Warp({2, 0, -4});
        w.Step(0.02, 20);
        const Transform& body = agent->transform();
        EXPECT_TRUE(IsFinite(body.position())) << body.position().x << " " << body.position().y;
        EXPECT_LE(std::abs(body.position().x), 15.0f);
        EXPECT_LE(std::abs(body.position().z), 15.0f);
        const Quaternion q = body.rotation();
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
        EXPECT_TRUE(std::isfinite(agent->remainingDistance()));
        EXPECT_TRUE(IsFinite(agent->velocity()));
    }
}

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
    // An endless cost still finds the way (there is no other), and says nothing is wrong.
    NavMesh::SetAreaCost(0, kInf);
    EXPECT_TRUE(NavMesh::CalculatePath({0, 0, -6}, {0, 0, 6}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(agent->SetDestination({0, 0, 5}));
    w.Step(0.02, 5);
    NavMesh::SetAreaCost(0, 1);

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

// Sizes become whole numbers of cells inside the bake: settings far beyond any level, cells
// wider than the level, or geometry under half a cell wide must neither overflow nor overrun
// the grid. Each is refused with one Warning, or bakes a mesh within the floor.
TEST(NavMeshHostileTest, OddSizesAreRefusedOrBakeSanely) {
    struct Case {
        const char* name;
        std::function<void(NavMeshBuildSettings&)> set;
    };
    const std::vector<Case> cases = {
        {"agent height", [](NavMeshBuildSettings& s) { s.agentHeight = 1e30f; }},
        {"agent climb", [](NavMeshBuildSettings& s) { s.agentClimb = 1e30f; }},
        {"agent radius", [](NavMeshBuildSettings& s) { s.agentRadius = 1e30f; }},
        {"min region area", [](NavMeshBuildSettings& s) { s.minRegionArea = 1e30f; }},
        {"cell size", [](NavMeshBuildSettings& s) { s.cellSize = 1e30f; }},
        {"cell height", [](NavMeshBuildSettings& s) { s.cellHeight = 1e30f; }},
        {"cell over twice the floor", [](NavMeshBuildSettings& s) { s.cellSize = 70; }},
        {"cell of half the floor", [](NavMeshBuildSettings& s) { s.cellSize = 15; }},
        {"cell height of 100 m", [](NavMeshBuildSettings& s) { s.cellHeight = 100; }},
        {"min region area nan", [](NavMeshBuildSettings& s) { s.minRegionArea = kNaN; }},
        {"a beam 14 cm wide", [](NavMeshBuildSettings&) {}},
        {"a pillar 1e30 m tall", [](NavMeshBuildSettings&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessWorld w{Isolated()};
        NavMeshGeometry floor;
        floor.AddFloor({0, 0, 0}, std::string(c.name) == "a beam 14 cm wide" ? 0.14f : 30, 30);
        NavMeshBuildSettings settings;
        c.set(settings);
        if (std::string(c.name) == "a pillar 1e30 m tall")
            floor.AddBox(Matrix4x4::identity(), {5, 0, 5}, {1, 1e30f, 1}, 0);
        auto& nav = w.world().GetSystem<NavMeshSystem>();
        nav.Bake(floor, settings);
        if (nav.empty()) {
            EXPECT_EQ(w.log().Count(LogLevel::Warning), 1u) << w.errors();
            continue;
        }
        for (const NavMeshTriangle& t : nav.Triangles())
            for (const Vector3& v : {t.a, t.b, t.c})
                EXPECT_TRUE(std::abs(v.x) <= 15.01f && std::abs(v.z) <= 15.01f && std::abs(v.y) < 1);
        NavMeshHit hit;
        (void)nav.SamplePosition({0, 0, 0}, hit, 5, NavMesh::AllAreas);
    }
}

// Each world walks its agents on its own mesh; one going away mid-walk leaves the other alone.
TEST(NavMeshHostileTest, TwoWorldsWalkTheirOwnAgents) {
    auto first = std::make_unique<HeadlessWorld>(Isolated());
    first->AddScene("Walk", Level(true));
    ASSERT_TRUE(first->Load("Walk")) << first->errors();
    auto second = std::make_unique<HeadlessWorld>(Isolated());
    second->AddScene("Walk", Level(false));
    ASSERT_TRUE(second->Load("Walk")) << second->errors();
    auto* a = first->Get<NavMeshAgent>("/Walker");
    auto* b = second->Get<NavMeshAgent>("/Walker");
    ASSERT_TRUE(a->SetDestination({0, 0, 6}));
    ASSERT_TRUE(b->SetDestination({0, 0, 6}));
    EXPECT_GT(a->remainingDistance(), 13) << "round the wall of its own world";
    EXPECT_NEAR(b->remainingDistance(), 12, 0.1f) << "straight: the other world has no wall";
    for (int i = 0; i < 20; ++i) {
        first->Step(0.05);
        second->Step(0.05);
    }
    first.reset();  // gone with its agent still walking
    second->RunFor(5);
    EXPECT_NEAR(b->transform().position().z, 6, 0.05f);
    EXPECT_EQ(second->world().GetSystem<NavMeshSystem>().agentCount(), 1);
    EXPECT_EQ(second->log().Count(LogLevel::Error), 0u) << second->errors();
}

}  // namespace
}  // namespace ff
