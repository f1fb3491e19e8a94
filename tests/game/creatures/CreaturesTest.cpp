#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "game/creatures/DeathReport.h"
#include "game/creatures/Enemy.h"
#include "game/creatures/FollowPlayer.h"
#include "game/creatures/PathBudget.h"
#include "game/creatures/StagAI.h"
#include "game/play/CheckHealth.h"
#include "game/play/DeathCounter.h"
#include "game/play/EnemyHealth.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

constexpr float kStep = 1.0f / 60;

// A flat field baked for the agents, the player standing at `player`, and one wolf of the
// shared prefab at `wolf` in a pack that counts its kills; `wolfFields` are extra overrides
// of its Enemy.
struct Field {
    explicit Field(Vector3 wolf, Vector3 player, const std::string& wolfEnemy = R"("AiDelayMin": 2, "AiDelayMax": 2)",
                   int minDistance = 50) {
        const auto v = [](Vector3 p) {
            return "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + "]";
        };
        w.AddScene("Field", R"({"objects": [
          {"name": "Ground", "position": [0, 0, 30], "components": [{"type": "NavMeshStatic"},
             {"type": "BoxCollider", "fields": {"size": [140, 0.2, 140], "center": [0, -0.1, 0]}}]},
          {"name": "Player", "tag": "Player", "position": )" + v(player) + R"(,
             "components": [{"type": "CharacterController", "fields": {"radius": 0.3, "height": 1.8, "center": [0, 0.9, 0]}}]},
          {"name": "Counter", "components": [{"type": "Text"}, {"type": "DeathCounter", "fields": {
             "EnemiesContainer": "/Pack", "EnemiesText": "/Counter", "CounterHud": "/Counter"}}]},
          {"name": "Pack", "components": [{"type": "MultipleKill"}], "children": [
            {"prefab": "prefabs/creatures/Wolf", "name": "Wolf", "position": )" + v(wolf) + R"(,
             "components": [{"type": "DeathReport", "fields": {"Counter": "/Counter"}}],
             "overrides": [{"component": "FollowPlayer", "fields": {"minDistance": )" + std::to_string(minDistance) + R"(}},
                           {"component": "Enemy", "fields": {)" + wolfEnemy + R"(}}]},
            {"name": "Spare"}]}]})");
        loaded = w.Load("Field");
        wolfObject = w.Find("/Pack/Wolf");
    }
    Enemy& enemy() { return *wolfObject->GetComponent<Enemy>(); }
    NavMeshAgent& agent() { return *wolfObject->GetComponent<NavMeshAgent>(); }
    FollowPlayer* chaser() { return wolfObject->GetComponent<FollowPlayer>(); }
    Transform& body() { return wolfObject->transform(); }
    void Frames(int n) { w.Step(kStep, n); }

    HeadlessWorld w;
    bool loaded = false;
    GameObject* wolfObject = nullptr;
};

// ---- the patrol ----

// Every decision draws its point inside the rectangle around the start; four zero bounds
// keep it at the start. With equal pauses of 2 s a decision comes every 2 s of frame time.
TEST(EnemyPatrolTest, TargetsStayInsideTheRectangleAroundTheStart) {
    struct Case {
        const char* bounds;
        float minX, maxX, minZ, maxZ;
    } cases[] = {
        {R"("AiDelayMin": 2, "AiDelayMax": 2, "minPositionX": -4, "maxPostionX": 3, "minPositionZ": -1, "maxPositionZ": 6)", -4, 3, -1, 6},
        {R"("AiDelayMin": 2, "AiDelayMax": 2, "minPositionX": 0, "maxPostionX": 0, "minPositionZ": 0, "maxPositionZ": 0)", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Field f({10, 0, 40}, {-40, 0, -20}, c.bounds, 1);  // the player far: it only patrols
        ASSERT_TRUE(f.loaded) << f.w.errors();
        f.Frames(1);
        const Vector3 start = f.enemy().startPoint();
        int decisions = 0;
        float last = f.enemy().timeThink();
        for (int frame = 0; frame < 60 * 12; ++frame) {
            f.Frames(1);
            const float now = f.enemy().timeThink();
            if (now > last) {  // a decision (a collision re-plan would show outside the box)
                ++decisions;
                const Vector3 t = f.enemy().targetPosition;
                EXPECT_GE(t.x, start.x + c.minX - 1e-4f) << c.bounds;
                EXPECT_LE(t.x, start.x + c.maxX + 1e-4f) << c.bounds;
                EXPECT_GE(t.z, start.z + c.minZ - 1e-4f) << c.bounds;
                EXPECT_LE(t.z, start.z + c.maxZ + 1e-4f) << c.bounds;
                EXPECT_NEAR(now, 2.0f, 1e-4f);
            }
            last = now;
        }
        EXPECT_GE(decisions, 5) << c.bounds;  // 12 s, one every 2 s and a frame
        EXPECT_LE(decisions, 6) << c.bounds;
        EXPECT_EQ(f.w.errors(), "");
    }
}

// Meeting something re-targets at once, to absolute coordinates near the rectangle's bounds
// plus 2 to 4, not around the start; the ground it lands on is not such a meeting.
TEST(EnemyPatrolTest, ACollisionRetargetsNearTheBoundsNotAroundTheStart) {
    Field f({30, 0, 60}, {-40, 0, -20},
            R"("minPositionX": -1, "maxPostionX": 1, "minPositionZ": -1, "maxPositionZ": 1, "AiDelayMin": 8, "AiDelayMax": 8)", 1);
    ASSERT_TRUE(f.loaded) << f.w.errors();
    f.Frames(30);  // landed: the first decision stands, around the start
    EXPECT_NEAR(f.enemy().targetPosition.x, 30, 1.01f);
    EXPECT_NEAR(f.enemy().targetPosition.z, 60, 1.01f);
    Collision bump;
    bump.collider = f.w.Find("/Player")->GetComponent<Collider>();
    bump.contacts.push_back(ContactPoint{});
    bump.contacts.back().normal = Vector3(1, 0, 0);
    f.enemy().OnCollisionEnter(bump);
    const Vector3 t = f.enemy().targetPosition;
    EXPECT_GE(t.x, -1 + 2.0f);
    EXPECT_LE(t.x, 1 + 4.0f);
    EXPECT_GE(t.z, -1 + 2.0f);
    EXPECT_LE(t.z, 1 + 4.0f);
    EXPECT_NEAR(f.enemy().timeThink(), 8, 1e-4f);
    Collision ground = bump;
    ground.contacts.back().normal = Vector3(0, 1, 0);
    f.enemy().targetPosition = Vector3(7, 0, 7);
    f.enemy().OnCollisionEnter(ground);
    EXPECT_EQ(f.enemy().targetPosition, Vector3(7, 0, 7));
}

// Standing stops the walk but not the fall: a standing creature in the air comes down, and
// it turns by raw angle numbers (350 towards 10 goes back through 180).
TEST(EnemyPatrolTest, AStandingCreatureInTheAirStillFallsAndTurnsTheLongWay) {
    Field f({0, 6, 40}, {-40, 0, -20}, R"("AiDelayMin": 30, "AiDelayMax": 30)", 1);
    ASSERT_TRUE(f.loaded) << f.w.errors();
    f.Frames(1);
    f.enemy().state = 1;
    const float x = f.body().position().x;
    f.Frames(5);
    EXPECT_LT(f.enemy().fallVelocity(), 0);
    EXPECT_LT(f.body().position().y, 6);
    EXPECT_FLOAT_EQ(f.body().position().x, x);
    f.Frames(120);
    EXPECT_LT(f.body().position().y, 0.2f);  // down on the ground

    f.body().SetEulerAngles(Vector3(0, 350, 0));
    f.enemy().targetPosition = f.body().position() + Quaternion::Euler(0, 10, 0) * Vector3::forward * 20;
    f.w.Step(0.5f);
    EXPECT_NEAR(f.body().eulerAngles().y, 180, 1.0f);  // 350 + (10 - 350) / 2
}

// A creature without clips, controller or collider, and a chaser without a player, run on
// quietly: no clip requests, no ground (so its fall speed grows), and only the countdown.
TEST(EnemyPatrolTest, MissingPartsAreSkippedNotFatal) {
    HeadlessWorld w;
    w.AddScene("Bare", R"({"objects": [{"name": "Ghost", "components": [{"type": "Enemy"},
        {"type": "EnemyHealth"}, {"type": "FollowPlayer", "fields": {"EnemyHealth": "/Ghost"}}]}]})");
    ASSERT_TRUE(w.Load("Bare")) << w.errors();
    w.Step(kStep, 30);
    Enemy& enemy = *w.Get<Enemy>("/Ghost");
    EXPECT_FALSE(enemy.grounded());
    EXPECT_LT(enemy.fallVelocity(), 0);
    EXPECT_LT(w.Get<FollowPlayer>("/Ghost")->timeElapsed(), -0.4f);
    EXPECT_EQ(w.errors(), "");
}

// ---- the chase ----

// Nearer than minDistance along the mesh, the patrol goes off and the agent runs; at or
// past it, the patrol comes back and the agent holds.
TEST(FollowPlayerTest, HandsOverAtMinDistanceBothWays) {
    struct Case {
        float distance;
        bool chases;
    } cases[] = {{49.9f, true}, {50.1f, false}};
    for (const Case& c : cases) {
        Field f({0, 0, 0}, {0, 0, c.distance});
        ASSERT_TRUE(f.loaded) << f.w.errors();
        f.Frames(1);
        EXPECT_NEAR(f.agent().remainingDistance(), c.distance, 0.02f);
        EXPECT_EQ(f.enemy().enabled(), !c.chases) << c.distance;
        EXPECT_EQ(f.agent().isStopped, !c.chases) << c.distance;
        // Far, the patrol's own mood may run too; near, the chase always does.
        if (c.chases) {
            EXPECT_TRUE(f.wolfObject->GetComponent<Animation>()->IsPlaying("Run"));
        }
        EXPECT_EQ(f.w.errors(), "");
    }
}

// At the player the first attack comes on the first frame, then one every 3 s while it stays.
TEST(FollowPlayerTest, AttacksOnArrivalThenEveryThreeSeconds) {
    Field f({0, 0, 10}, {0, 0, 11});  // within the stopping distance; loading runs one frame
    ASSERT_TRUE(f.loaded) << f.w.errors();
    ASSERT_NE(f.chaser(), nullptr);
    EXPECT_NEAR(f.chaser()->timeElapsed(), 3, 1e-4f);
    EXPECT_TRUE(f.wolfObject->GetComponent<Animation>()->IsPlaying("Attack"));
    int attacks = 0;
    float lastAt = f.w.world().time().time();
    float before = f.chaser()->timeElapsed();
    for (int frame = 0; frame < 60 * 10; ++frame) {
        f.Frames(1);
        const float now = f.chaser()->timeElapsed();
        if (now > before) {
            ++attacks;
            EXPECT_NEAR(f.w.world().time().time() - lastAt, 3.0f, kStep * 1.5f);
            lastAt = f.w.world().time().time();
        }
        before = now;
    }
    EXPECT_EQ(attacks, 3);  // at 3, 6 and 9 s after the first
    EXPECT_EQ(f.w.errors(), "");
}

// A creature killed while it chases never moves again: patrol, chase and agent stop, its
// bite is off, its death clip holds, and its kill is counted once.
TEST(FollowPlayerTest, ADeadCreatureNeverMovesAgain) {
    Field f({0, 0, 0}, {0, 0, 12}, R"("AiDelayMin": 2, "AiDelayMax": 2, "minPositionX": -3, "maxPostionX": 3, "minPositionZ": -3, "maxPositionZ": 3)");
    ASSERT_TRUE(f.loaded) << f.w.errors();
    f.Frames(30);  // running at the player
    ASSERT_FALSE(f.agent().isStopped);
    CheckHealth& health = *f.wolfObject->GetComponent<CheckHealth>();
    health.health = 10;
    health.onHealhtCheck();
    ASSERT_TRUE(f.wolfObject->GetComponent<EnemyHealth>()->isDead);
    f.Frames(1);
    const Vector3 where = f.body().position();
    const Quaternion facing = f.body().rotation();
    f.w.Find("/Player")->transform().SetPosition(Vector3(1, 0, 3));  // the player runs past
    for (int second = 0; second < 6; ++second) {
        f.Frames(60);
        EXPECT_EQ(f.body().position(), where) << second;
        EXPECT_EQ(f.body().rotation(), facing) << second;
    }
    EXPECT_EQ(f.chaser(), nullptr);
    EXPECT_FALSE(f.enemy().enabled());
    EXPECT_FALSE(f.agent().enabled());
    EXPECT_FALSE(f.w.Find("/Pack/Wolf/Bite")->GetComponent<Collider>()->enabled());
    Animation& clips = *f.wolfObject->GetComponent<Animation>();
    EXPECT_TRUE(clips.IsPlaying("Death"));
    EXPECT_FALSE(clips.IsPlaying("Run"));
    EXPECT_GT(clips.GetState("Death")->time(), clips.GetClip("Death")->length);  // held at its end
    EXPECT_EQ(f.w.Get<DeathCounter>("/Counter")->RemainingEnemies, 1);
    health.onHealhtCheck();
    f.Frames(5);
    EXPECT_EQ(f.w.Get<DeathCounter>("/Counter")->RemainingEnemies, 1);
    EXPECT_EQ(f.w.errors(), "");
}

// However many chase, no frame searches more paths than the budget allows.
TEST(FollowPlayerTest, PathSearchesPerFrameStayWithinTheBudget) {
    HeadlessWorld w;
    std::string wolves;
    for (int i = 0; i < 40; ++i) {
        wolves += std::string(i ? "," : "") + R"({"prefab": "prefabs/creatures/Wolf", "name": "W)" + std::to_string(i) +
                  R"(", "position": [)" + std::to_string(-20 + i) + R"(, 0, 30]})";
    }
    w.AddScene("Crowd", R"({"objects": [
      {"name": "Ground", "position": [0, 0, 20], "components": [{"type": "NavMeshStatic"},
         {"type": "BoxCollider", "fields": {"size": [80, 0.2, 80], "center": [0, -0.1, 0]}}]},
      {"name": "Player", "tag": "Player", "components": [{"type": "CharacterController"}]},
      {"name": "Pack", "components": [{"type": "MultipleKill"}], "children": [)" + wolves + "]}]}");
    ASSERT_TRUE(w.Load("Crowd")) << w.errors();
    NavMeshSystem& nav = w.world().GetSystem<NavMeshSystem>();
    Transform& player = w.Find("/Player")->transform();
    int most = 0;
    for (int frame = 0; frame < 240; ++frame) {
        player.SetPosition(Vector3(std::sin(frame * 0.05f) * 15, 0, frame * 0.1f));
        const int before = nav.pathSearches();
        w.Step(kStep);
        most = std::max(most, nav.pathSearches() - before);
    }
    EXPECT_GT(most, 0);
    EXPECT_LE(most, PathBudget::kPathsPerFrame);
    EXPECT_EQ(w.errors(), "");
}

// ---- the scare ----

// The player walking into its zone sends it, screaming and with a vibration, to where the
// camera stood then; there its model goes.
TEST(StagAITest, ScreamsAndWalksToWhereTheCameraWasThenVanishes) {
    HeadlessWorld w;
    w.AddScene("Glade", R"({"objects": [
      {"name": "Ground", "position": [0, 0, 0], "components": [{"type": "NavMeshStatic"},
         {"type": "BoxCollider", "fields": {"size": [60, 0.2, 60], "center": [0, -0.1, 0]}}]},
      {"name": "MainCamera", "tag": "MainCamera", "position": [0, 3, -8], "components": [{"type": "Camera"}]},
      {"name": "Player", "tag": "Player", "position": [0, 0, -20],
         "components": [{"type": "CharacterController", "fields": {"center": [0, 1, 0]}}]},
      {"prefab": "prefabs/creatures/Stag", "name": "Stag", "position": [0, 0, 6]}]})");
    ASSERT_TRUE(w.Load("Glade")) << w.errors();
    StagAI& stag = *w.Get<StagAI>("/Stag");
    w.Step(kStep, 10);
    EXPECT_TRUE(w.Get<Animator>("/Stag/Model")->GetCurrentAnimatorStateInfo(0).IsName("Scary Idle"));
    EXPECT_FALSE(stag.hasTarget());
    w.Find("/Player")->transform().SetPosition(Vector3(0, 0.1f, 2));
    w.Step(kStep, 3);
    ASSERT_TRUE(stag.hasTarget());
    EXPECT_EQ(w.vibrations(), 1);
    EXPECT_TRUE(w.Get<AudioSource>("/Stag")->isPlaying());
    w.Find("/MainCamera")->transform().SetPosition(Vector3(20, 3, 20));  // the camera moves on
    EXPECT_NEAR(w.Get<NavMeshAgent>("/Stag")->destination().z, -8, 0.5f);
    w.Step(kStep, 2);
    EXPECT_TRUE(w.Get<Animator>("/Stag/Model")->GetCurrentAnimatorStateInfo(0).IsName("Scaary Walk"));
    w.RunFor(12, kStep);
    EXPECT_FALSE(w.Find("/Stag/Model")->activeSelf());
    EXPECT_NEAR(w.Find("/Stag")->transform().position().z, -8, 1.5f);
    EXPECT_EQ(w.errors(), "");
}

}  // namespace
}  // namespace ff::game
