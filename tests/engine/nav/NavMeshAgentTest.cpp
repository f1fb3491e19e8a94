#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Services.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "tests/engine/nav/NavTestScenes.h"

namespace ff {

// Records where its object is in Update and in LateUpdate.
class NavPhaseProbe : public Behaviour {
    FF_CLASS(NavPhaseProbe, Behaviour)
public:
    Vector3 inUpdate, inLateUpdate;
    void Update() override { inUpdate = transform().position(); }
    void LateUpdate() override { inLateUpdate = transform().position(); }
};
FF_REGISTER(NavPhaseProbe) {}

namespace {

using navtest::Isolated;
using navtest::Level;

const Vector3 kStart{0, 0, -6};
const Vector3 kGoal{0, 0, 6};

float Flat(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

struct Walk {
    HeadlessWorld w{Isolated()};
    NavMeshAgent* agent = nullptr;

    explicit Walk(bool wall, const std::string& fields = "{}") {
        w.AddScene("Walk", Level(wall, fields));
        EXPECT_TRUE(w.Load("Walk")) << w.errors();
        agent = w.Get<NavMeshAgent>("/Walker");
    }
    Transform& body() const { return agent->transform(); }
};

// The path bends round the wall; the distance left shrinks every frame and ends near zero.
TEST(NavMeshAgentTest, WalksAroundTheWallWithTheRemainingDistanceShrinking) {
    Walk t(true);
    ASSERT_NE(t.agent, nullptr);
    ASSERT_TRUE(t.agent->SetDestination(kGoal));
    EXPECT_TRUE(t.agent->hasPath());
    EXPECT_FALSE(t.agent->pathPending());
    EXPECT_EQ(t.agent->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_NEAR(Flat(t.agent->destination(), kGoal), 0, 0.05f);
    const float first = t.agent->remainingDistance();
    EXPECT_GT(first, Vector3::Distance(kStart, kGoal) + 5) << "around the wall, not through it";
    EXPECT_NEAR(first, t.agent->path().length(), 1e-4f);

    float last = first;
    float clearance = 1e9f;
    int frames = 0;
    while (t.agent->remainingDistance() > 0.01f && frames < 500) {
        t.w.Step(0.02);
        ++frames;
        const float now = t.agent->remainingDistance();
        ASSERT_LE(now, last + 1e-3f) << "frame " << frames;
        last = now;
        // Clearance from the wall: the mesh keeps the radius off its sides, a little less at
        // its corners, where the voxels round the edge.
        const Vector3 p = t.body().position();
        const float dx = std::max(0.0f, std::fabs(p.x) - 8), dz = std::max(0.0f, std::fabs(p.z) - 0.5f);
        clearance = std::min(clearance, std::hypot(dx, dz));
        ASSERT_LE(t.agent->velocity().magnitude(), t.agent->speed + 1e-3f);
    }
    EXPECT_LT(frames, 500);
    EXPECT_GT(clearance, 0.3f);
    EXPECT_LT(clearance, 1.0f) << "it hugs the wall's end rather than swinging wide";
    // 20.8 m at 3.5 m/s is six seconds, plus a little to speed up and brake.
    EXPECT_GT(frames * 0.02f, first / 3.5f);
    EXPECT_LT(frames * 0.02f, first / 3.5f + 1.5f);
    EXPECT_NEAR(Flat(t.body().position(), kGoal), 0, 0.05f);
    EXPECT_NEAR(t.body().position().y, 0, 0.2f);
    t.w.Step(0.02, 5);
    EXPECT_LT(t.agent->velocity().magnitude(), 1e-3f);
    EXPECT_TRUE(t.agent->hasPath()) << "the path stays, with nothing left of it";
    // Where it stands is on the mesh: sampling there with no reach finds it (a roaming animal
    // with a range of 0 re-targets itself).
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition(t.body().position(), hit, 0, 1));
    ASSERT_TRUE(t.agent->SetDestination(hit.position));
    EXPECT_LT(t.agent->remainingDistance(), 1e-3f);
}

TEST(NavMeshAgentTest, SpeedsUpAtItsAccelerationInScaledTimeAndFacesWhereItGoes) {
    Walk t(false, R"({"acceleration": 4, "speed": 3})");
    ASSERT_TRUE(t.agent->SetDestination({10, 0, -6}));
    t.w.Step(0.02, 25);  // half a second: 2 m/s
    EXPECT_NEAR(t.agent->velocity().magnitude(), 2.0f, 0.05f);
    EXPECT_NEAR(t.body().position().x, 0.5f * 4 * 0.25f, 0.05f);
    t.w.Step(0.02, 25);
    EXPECT_NEAR(t.agent->velocity().magnitude(), 3.0f, 1e-3f) << "capped at speed";
    EXPECT_NEAR(Vector3::Angle(t.body().forward(), Vector3::right), 0, 0.5f)
        << "turned to +x within a second";

    const Vector3 before = t.body().position();
    Time::SetTimeScale(0);
    t.w.Step(0.02, 10);
    EXPECT_EQ(t.body().position(), before) << "paused game: no movement";
    Time::SetTimeScale(1);
    t.w.Step(0.02);
    EXPECT_GT(t.body().position().x, before.x);
}

// Agents move between Update and LateUpdate: what follows them in LateUpdate sees this frame's step.
TEST(NavMeshAgentTest, MovesAfterUpdateAndBeforeLateUpdate) {
    Walk t(false);
    auto* probe = t.agent->gameObject().AddComponent<NavPhaseProbe>();
    ASSERT_TRUE(t.agent->SetDestination({0, 0, 6}));
    t.w.Step(0.02, 10);
    EXPECT_LT(probe->inUpdate.z, probe->inLateUpdate.z);
    EXPECT_EQ(probe->inLateUpdate, t.body().position());
}

TEST(NavMeshAgentTest, StopsWithinTheStoppingDistanceAndHoldsWhenStopped) {
    Walk t(false, R"({"stoppingDistance": 2})");
    ASSERT_TRUE(t.agent->SetDestination({0, 0, 6}));
    t.w.RunFor(6);
    const float left = t.agent->remainingDistance();
    EXPECT_LE(left, 2.0f);
    EXPECT_GT(left, 1.5f) << "braked for the stopping distance, not for the end";
    EXPECT_LT(t.agent->velocity().magnitude(), 1e-3f);

    // isStopped brakes and holds; the path and its distance stay.
    ASSERT_TRUE(t.agent->SetDestination({0, 0, -12}));
    t.w.Step(0.02, 30);
    t.agent->isStopped = true;
    t.w.Step(0.02, 60);
    const Vector3 held = t.body().position();
    const float distance = t.agent->remainingDistance();
    t.w.Step(0.02, 20);
    EXPECT_EQ(t.body().position(), held);
    EXPECT_FLOAT_EQ(t.agent->remainingDistance(), distance);
    EXPECT_TRUE(t.agent->hasPath());
    t.agent->isStopped = false;
    t.w.Step(0.02, 10);
    EXPECT_LT(t.agent->remainingDistance(), distance);

    t.agent->ResetPath();
    EXPECT_FALSE(t.agent->hasPath());
    EXPECT_EQ(t.agent->remainingDistance(), 0);
    const Vector3 here = t.body().position();
    t.w.Step(0.02, 10);
    EXPECT_EQ(t.body().position(), here);
}

// A chaser sets its destination every frame: the same point, or one creeping along, slides the
// corridor's end; only a jump away or a long drift searches again.
TEST(NavMeshAgentTest, RepeatedDestinationsKeepTheCorridor) {
    Walk t(true);
    auto& nav = t.w.world().GetSystem<NavMeshSystem>();
    Vector3 target = kGoal;
    ASSERT_TRUE(t.agent->SetDestination(target));
    EXPECT_EQ(t.agent->pathSearches(), 1);
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(t.agent->SetDestination(target));
        t.w.Step(0.02);
    }
    EXPECT_EQ(t.agent->pathSearches(), 1) << "the same destination";
    for (int i = 0; i < 30; ++i) {
        target.x += 0.02f;
        ASSERT_TRUE(t.agent->SetDestination(target));
        t.w.Step(0.02);
    }
    EXPECT_EQ(t.agent->pathSearches(), 1) << "0.6 m of creeping";
    EXPECT_NEAR(Flat(t.agent->destination(), target), 0, 0.02f);
    const NavMeshPath path = t.agent->path();
    ASSERT_FALSE(path.corners.empty());
    EXPECT_NEAR(Flat(path.corners.back(), target), 0, 0.02f) << "the corridor ends at the moved target";

    for (int i = 0; i < 60; ++i) {
        target.x += 0.05f;
        ASSERT_TRUE(t.agent->SetDestination(target));
        t.w.Step(0.02);
    }
    EXPECT_GE(t.agent->pathSearches(), 2) << "3 m of drift is searched again";
    EXPECT_LE(t.agent->pathSearches(), 5);
    const int searches = t.agent->pathSearches();
    ASSERT_TRUE(t.agent->SetDestination({0, 0, -12}));
    EXPECT_EQ(t.agent->pathSearches(), searches + 1) << "a jump to the far side";
    EXPECT_EQ(nav.pathSearches(), t.agent->pathSearches());
}

// A destination on an island out of reach gives a partial path to the nearest reachable point;
// asking again for it, or for a point near it, does not search again.
TEST(NavMeshAgentTest, AnUnreachableDestinationEndsAtTheNearestReachablePoint) {
    HeadlessWorld w(Isolated());
    w.AddScene("Island", Level(false, "{}", R"(, {"name": "Island", "position": [0, -0.5, 25],
        "components": [{"type": "NavMeshStatic"}, {"type": "BoxCollider", "fields": {"size": [6, 1, 6]}}]})"));
    ASSERT_TRUE(w.Load("Island")) << w.errors();
    auto* agent = w.Get<NavMeshAgent>("/Walker");
    ASSERT_NE(agent, nullptr);
    ASSERT_TRUE(agent->SetDestination({0, 0, 25}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(agent->SetDestination({0.01f * static_cast<float>(i), 0, 25}));
        w.Step(0.02);
    }
    EXPECT_EQ(agent->pathSearches(), 1);
    w.RunFor(8);
    EXPECT_NEAR(agent->transform().position().z, 14.4f, 0.4f) << "at the edge nearest the island";
    EXPECT_LT(agent->remainingDistance(), 0.01f);
    ASSERT_TRUE(agent->SetDestination({0, 0, 0}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_EQ(agent->pathSearches(), 2);
}

// A destination on a crate (a part of the mesh no path reaches) near the floor: the path ends at
// the floor's point nearest it, and the target stepping about on the crate searches no more.
TEST(NavMeshAgentTest, ADestinationOnACrateEndsBesideIt) {
    HeadlessWorld w(Isolated());
    w.AddScene("Crate", Level(false, "{}", R"(, {"name": "Crate", "position": [0, 0.75, 4],
        "components": [{"type": "NavMeshStatic"}, {"type": "BoxCollider", "fields": {"size": [4, 1.5, 4]}}]})"));
    ASSERT_TRUE(w.Load("Crate")) << w.errors();
    auto* agent = w.Get<NavMeshAgent>("/Walker");
    ASSERT_NE(agent, nullptr);
    ASSERT_TRUE(agent->SetDestination({0, 1.5f, 2.5f}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    // The crate spans z 2..6; the floor keeps about 0.6 m off it.
    EXPECT_NEAR(Flat(agent->destination(), {0, 0, 1.4f}), 0, 0.25f);
    EXPECT_NEAR(agent->destination().y, 0, 0.2f);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(agent->SetDestination({0.02f * static_cast<float>(i), 1.5f, 2.5f}));
        w.Step(0.02);
    }
    EXPECT_EQ(agent->pathSearches(), 1);
    w.RunFor(4);
    EXPECT_NEAR(Flat(agent->transform().position(), {0, 0, 1.4f}), 0, 0.25f);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    ASSERT_TRUE(agent->SetDestination({0, 0, -6}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
}

// A dear area is walked round though the straight line over it is clear, and so is an area the
// agent's mask leaves out; a cost or a mask changed after a path counts for the next one.
TEST(NavMeshAgentTest, WalksRoundADearOrLeftOutArea) {
    HeadlessWorld w(Isolated());
    auto& nav = w.world().GetSystem<NavMeshSystem>();
    nav.Bake(navtest::PatchedFloor());
    GameObject* go = w.world().CreateGameObject("Walker");
    go->transform().SetPosition({-8, 0, 0});
    auto* agent = go->AddComponent<NavMeshAgent>();
    const Vector3 goal{8, 0, 0};
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_NEAR(agent->remainingDistance(), 16, 0.1f) << "all costs 1: straight over the patch";

    NavMesh::SetAreaCost(3, 10);
    agent->ResetPath();
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_GT(agent->remainingDistance(), 17) << "round the dear patch";
    NavMesh::SetAreaCost(3, 1);
    agent->areaMask = 1;
    agent->ResetPath();
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_GT(agent->remainingDistance(), 17) << "round the patch the mask leaves out";
    float wide = 0;
    for (int frame = 0; frame < 400 && agent->remainingDistance() > 0.01f; ++frame) {
        w.Step(0.02);
        wide = std::max(wide, std::fabs(go->transform().position().z));
    }
    EXPECT_GT(wide, 2.9f);
    EXPECT_NEAR(Flat(go->transform().position(), goal), 0, 0.05f);
}

// A path longer than one search holds is walked in pieces, each searched near the end of the last.
TEST(NavMeshAgentTest, AVeryLongPathIsWalkedToItsEnd) {
    HeadlessWorld w(Isolated());
    auto& nav = w.world().GetSystem<NavMeshSystem>();
    NavMeshGeometry g;
    for (int i = 0; i < 300; ++i)  // strips of two areas: one polygon each
        g.AddFloor({static_cast<float>(i) + 0.5f, 0, 0}, 1, 4, (i % 2) * 2);
    nav.Bake(g);
    GameObject* go = w.world().CreateGameObject("Runner");
    go->transform().SetPosition({1, 0, 0});
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->speed = 20;
    agent->acceleration = 100;
    ASSERT_TRUE(agent->SetDestination({299, 0, 0}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial) << "more polygons than one search keeps";
    w.RunFor(20, 0.05);
    EXPECT_NEAR(go->transform().position().x, 299, 0.1f);
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_GE(agent->pathSearches(), 2);
}

// Without up-axis updating the agent turns only about the object's own up, so a tilt that other
// code gave the body survives; with it the body stands upright.
TEST(NavMeshAgentTest, UpAxisIsLeftAloneWhenNotUpdated) {
    for (bool upAxis : {false, true}) {
        SCOPED_TRACE(upAxis ? "updateUpAxis on" : "updateUpAxis off");
        Walk t(false);
        t.agent->updateUpAxis = upAxis;
        t.body().SetRotation(Quaternion::Euler(15, 0, 10));
        const Vector3 tiltedUp = t.body().up();
        ASSERT_TRUE(t.agent->SetDestination({8, 0, -6}));
        t.w.RunFor(2);
        EXPECT_GT(t.body().position().x, 4);
        if (upAxis) {
            EXPECT_NEAR(Vector3::Angle(t.body().up(), Vector3::up), 0, 0.5f);
        } else {
            EXPECT_NEAR(Vector3::Angle(t.body().up(), tiltedUp), 0, 0.1f);
        }
        const Vector3 flatForward{t.body().forward().x, 0, t.body().forward().z};
        EXPECT_LT(Vector3::Angle(flatForward, Vector3::right), 15) << "it turned towards +x";
    }
}

TEST(NavMeshAgentTest, TurnsNoFasterThanItsAngularSpeed) {
    Walk t(false, R"({"angularSpeed": 90})");
    ASSERT_TRUE(t.agent->SetDestination({0, 0, -14}));  // straight behind it
    t.w.Step(0.02, 25);
    EXPECT_NEAR(Vector3::Angle(t.body().forward(), Vector3::forward), 45, 1.0f);
}

// An agent not on the mesh says so once and stays put; Warp puts it back on.
TEST(NavMeshAgentTest, OffTheMeshItLogsOnceAndDoesNothing) {
    HeadlessWorld w(Isolated());
    w.AddScene("Off", Level(false, "{}", R"(, {"name": "Floater", "position": [0, 20, 0],
        "components": [{"type": "NavMeshAgent"}]})"));
    ASSERT_TRUE(w.Load("Off")) << w.errors();
    auto* floater = w.Get<NavMeshAgent>("/Floater");
    ASSERT_NE(floater, nullptr);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(floater->SetDestination({3, 0, 3}));
        w.Step(0.02);
    }
    EXPECT_EQ(w.log().Count("not on the navigation mesh"), 1u);
    EXPECT_EQ(floater->transform().position(), (Vector3{0, 20, 0}));
    EXPECT_FALSE(floater->isOnNavMesh());
    EXPECT_FALSE(floater->hasPath());
    EXPECT_EQ(floater->remainingDistance(), 0);

    EXPECT_FALSE(floater->Warp({0, 20, 0}));
    EXPECT_FALSE(floater->Warp({std::nanf(""), 0, 0}));
    ASSERT_TRUE(floater->Warp({3, 0.5f, 3}));
    EXPECT_NEAR(floater->transform().position().y, 0, 0.2f);
    EXPECT_TRUE(floater->isOnNavMesh());
    EXPECT_TRUE(floater->SetDestination({5, 0, 3}));
    EXPECT_FALSE(floater->SetDestination({5, std::nanf(""), 3}));
    EXPECT_FALSE(floater->SetDestination({5, 40, 3})) << "far above the floor: nowhere to go";
    EXPECT_TRUE(floater->hasPath()) << "a refused destination keeps the path";
    EXPECT_EQ(w.log().Count(LogLevel::Error), 0u) << w.errors();
}

// Code that moves the body itself (a patrol with a character controller) is followed: the path
// is measured from where the body now is.
TEST(NavMeshAgentTest, FollowsTheBodyWhenOtherCodeMovesIt) {
    Walk t(false, R"({"isStopped": true})");
    ASSERT_TRUE(t.agent->SetDestination({0, 0, 6}));
    EXPECT_NEAR(t.agent->remainingDistance(), 12, 0.05f);
    t.body().SetPosition({0, 0, 0});
    t.w.Step(0.02);
    EXPECT_NEAR(t.agent->remainingDistance(), 6, 0.05f);
    t.body().SetPosition({0, 0, 12});  // a teleport across
    t.w.Step(0.02);
    EXPECT_NEAR(t.agent->remainingDistance(), 6, 0.05f);
    EXPECT_EQ(t.body().position(), (Vector3{0, 0, 12})) << "a stopped agent leaves the body where it was put";

    // With updatePosition off the simulation runs on its own and the body stays.
    t.agent->isStopped = false;
    t.agent->updatePosition = false;
    t.w.Step(0.02, 30);
    EXPECT_EQ(t.body().position(), (Vector3{0, 0, 12}));
    EXPECT_LT(t.agent->nextPosition().z, 11.9f);
}

TEST(NavMeshAgentTest, BaseOffsetRaisesTheBodyAndARebakeReseatsAgents) {
    Walk t(false, R"({"baseOffset": 1})");
    t.body().SetPosition({0, 1, -6});
    ASSERT_TRUE(t.agent->SetDestination({4, 0, -6}));
    t.w.RunFor(3);
    EXPECT_NEAR(t.body().position().x, 4, 0.05f);
    EXPECT_NEAR(t.body().position().y, 1, 0.2f);

    auto& nav = t.w.world().GetSystem<NavMeshSystem>();
    nav.Bake();
    EXPECT_FALSE(t.agent->isOnNavMesh()) << "seated on the old mesh";
    ASSERT_TRUE(t.agent->SetDestination({4, 0, 0}));
    EXPECT_TRUE(t.agent->isOnNavMesh());
    t.w.RunFor(3);
    EXPECT_NEAR(t.body().position().z, 0, 0.05f);
}

TEST(NavMeshAgentTest, ADisabledAgentStaysAndForgetsItsPath) {
    Walk t(false);
    ASSERT_TRUE(t.agent->SetDestination({0, 0, 6}));
    t.w.Step(0.02, 10);
    t.agent->SetEnabled(false);
    const Vector3 here = t.body().position();
    t.w.Step(0.02, 10);
    EXPECT_EQ(t.body().position(), here);
    EXPECT_FALSE(t.agent->SetDestination({0, 0, 6}));
    EXPECT_FALSE(t.agent->hasPath());
    t.agent->SetEnabled(true);
    EXPECT_TRUE(t.agent->SetDestination({0, 0, 6}));
    t.w.RunFor(5);
    EXPECT_NEAR(t.body().position().z, 6, 0.05f);

    auto& nav = t.w.world().GetSystem<NavMeshSystem>();
    EXPECT_EQ(nav.agentCount(), 1);
    ASSERT_TRUE(t.agent->SetDestination({0, 0, -6}));
    t.w.world().Destroy(t.agent);  // the component alone, mid-walk
    t.w.Step(0.02, 3);
    EXPECT_EQ(nav.agentCount(), 0);
    EXPECT_EQ(t.w.log().Count(LogLevel::Error), 0u) << t.w.errors();
}

}  // namespace
}  // namespace ff
