#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "game/creatures/Animal_AI.h"
#include "game/creatures/adjustSlope.h"
#include "game/play/EnemyHealth.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

float Flat(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The real boar prefab at the origin of a 100 m pasture, the player (a character controller)
// 20 m south of it, and the safe point `safeAt` metres east: a trigger on a kinematic body,
// as the levels set it. `animal` holds extra Animal_AI fields.
struct Pasture {
    HeadlessWorld w;
    Animal_AI* ai = nullptr;
    NavMeshAgent* agent = nullptr;
    Transform* player = nullptr;

    explicit Pasture(float safeAt, const std::string& animal = "", float range = 6,
                     const std::string& components = "[]") {
        w.AddScene("Pasture", R"({"objects": [
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "NavMeshStatic"},
                {"type": "BoxCollider", "fields": {"size": [100, 1, 100]}}]},
            {"name": "Player", "tag": "Player", "position": [0, 1, -20],
             "components": [{"type": "CharacterController"}]},
            {"name": "Safe", "tag": "SafPoint", "position": [)" + std::to_string(safeAt) + R"(, 0, 0],
             "components": [{"type": "Rigidbody", "fields": {"isKinematic": true}},
                {"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 1.5}}]},
            {"prefab": "prefabs/creatures/Boar", "name": "Boar", "components": )" + components + R"(,
             "overrides": [{"component": "Animal_AI", "fields": {"RangeRadius": )" + std::to_string(range) +
                                 (animal.empty() ? "" : ", " + animal) + R"(}}]}]})");
        EXPECT_TRUE(w.Load("Pasture")) << w.errors();
        ai = w.Get<Animal_AI>("/Boar");
        agent = w.Get<NavMeshAgent>("/Boar");
        player = &w.Find("/Player")->transform();
    }
    Vector3 boar() const { return ai->transform().position(); }
    // Puts the player beside the boar, where its trigger feels it at the next physics step.
    void Touch() {
        player->SetPosition(boar() + Vector3{1, 1, 0});
        w.Step(0.02);
        player->SetPosition({0, 1, -45});  // and away again, out of reach
    }
    bool Playing(const std::string& clip) const { return ai->Animation->IsPlaying(clip); }
};

TEST(AnimalAITest, RoamsBetweenReachablePointsWithinItsRadiusAtWalk) {
    Pasture p(30);
    ASSERT_NE(p.ai, nullptr);
    EXPECT_EQ(p.ai->Player.get(), &p.player->gameObject());
    EXPECT_NE(p.ai->SafePoint.get(), nullptr);
    EXPECT_EQ(p.ai->myNavAgent.get(), p.agent);
    int retargets = 0;
    Vector3 last = p.agent->destination();
    Vector3 from = p.boar();
    for (int frame = 0; frame < 1500; ++frame) {  // 30 s
        p.w.Step(0.02);
        if (Flat(p.agent->destination(), last) > 1e-3f) {
            // Each new point lies within the radius of where the boar stood when it drew it.
            EXPECT_LE(Flat(p.agent->destination(), from), 6.0f + 0.6f) << "frame " << frame;
            last = p.agent->destination();
            ++retargets;
        }
        from = p.boar();
        ASSERT_TRUE(p.Playing("Walk")) << "frame " << frame;
    }
    EXPECT_GE(retargets, 3) << "it keeps drawing new points as it arrives";
    EXPECT_FALSE(p.ai->IsInRadar);
}

TEST(AnimalAITest, WithRadiusZeroItKeepsTargetingWhereItStands) {
    Pasture p(30, "", 0);
    for (int frame = 0; frame < 100; ++frame) {
        p.w.Step(0.02);
        EXPECT_LT(Flat(p.agent->destination(), p.boar()), 0.3f);
    }
    EXPECT_LT(Flat(p.boar(), {0, 0, 0}), 0.3f);
}

// Fleeing: speed 7 towards the safe point, calm again 5 s after each touch (the second call
// finding it calm does nothing), or on reaching the safe point.
TEST(AnimalAITest, FleesToTheSafePointAndCalmsDownAfterFiveSeconds) {
    Pasture p(45);
    p.w.Step(0.02, 10);
    const float before = p.agent->speed;
    p.Touch();
    EXPECT_TRUE(p.ai->IsInRadar);
    EXPECT_FLOAT_EQ(p.agent->speed, 7);
    EXPECT_NE(before, 7);
    EXPECT_TRUE(p.w.log().Contains("Dushman baba"));
    EXPECT_LT(Flat(p.agent->destination(), {45, 0, 0}), 0.5f);
    p.w.Step(0.02);
    EXPECT_TRUE(p.Playing("Run"));

    p.w.RunFor(2.0);
    p.Touch();  // a second touch, 2 s after the first: its calm-down is due at 7 s
    EXPECT_EQ(p.w.log().Count("Dushman baba"), 2u);
    p.w.RunFor(2.9);  // 4.96 s after the first touch
    EXPECT_TRUE(p.ai->IsInRadar);
    EXPECT_TRUE(p.Playing("Run"));
    p.w.RunFor(0.1);
    EXPECT_FALSE(p.ai->IsInRadar) << "calm five seconds after the first touch";
    EXPECT_FLOAT_EQ(p.agent->speed, 3.5f);
    p.w.Step(0.02);
    EXPECT_TRUE(p.Playing("Walk"));
    EXPECT_GT(p.boar().x, 15) << "it ran most of the way";
    EXPECT_LT(Flat(p.agent->destination(), {45, 0, 0}), 0.5f) << "a calm-down keeps the destination";
    p.w.RunFor(2.5);  // the second touch's calm-down finds it calm
    EXPECT_FALSE(p.ai->IsInRadar);
    EXPECT_FLOAT_EQ(p.agent->speed, 3.5f);
}

TEST(AnimalAITest, ReachingTheSafePointCalmsItAtOnceWithANewRoamingPoint) {
    Pasture p(8);
    p.w.Step(0.02, 5);
    p.Touch();
    ASSERT_TRUE(p.ai->IsInRadar);
    float arrived = -1;
    for (int frame = 0; frame < 200 && arrived < 0; ++frame) {
        p.w.Step(0.02);
        if (!p.ai->IsInRadar) arrived = static_cast<float>(frame) * 0.02f;
    }
    ASSERT_GT(arrived, 0) << "calm on touching the safe point";
    EXPECT_LT(arrived, 3) << "well before the 5 s calm-down";
    EXPECT_FLOAT_EQ(p.agent->speed, 3.5f);
    EXPECT_GT(Flat(p.agent->destination(), {8, 0, 0}), 0.5f) << "roaming again, not heading for the safe point";
    EXPECT_LE(Flat(p.agent->destination(), p.boar()), 6.6f);
}

TEST(AnimalAITest, ADangerousAnimalHuntsThePlayerForGood) {
    Pasture p(30, R"("AIBehavior": "CanDamage")");
    p.w.Step(0.02, 5);
    p.player->SetPosition(p.boar() + Vector3{1, 1, 0});
    p.w.Step(0.02);
    EXPECT_EQ(p.ai->AIState, AIState::Attacking);
    EXPECT_FALSE(p.ai->IsInRadar);
    p.player->SetPosition({0, 1, -15});  // walks off: the boar runs after it
    p.w.RunFor(0.5);
    EXPECT_TRUE(p.Playing("Run"));
    EXPECT_LT(Flat(p.agent->destination(), {0, 0, -15}), 0.5f);
    p.w.RunFor(12);
    EXPECT_LT(Flat(p.boar(), {0, 0, -15}), 1.2f);
    EXPECT_TRUE(p.Playing("Attack"));
    EXPECT_TRUE(p.agent->isStopped);
    p.player->SetPosition({10, 1, -15});
    p.w.RunFor(0.2);
    EXPECT_TRUE(p.Playing("Run"));
    EXPECT_FALSE(p.agent->isStopped);
    EXPECT_EQ(p.ai->AIState, AIState::Attacking) << "nothing sets it back";
}

TEST(AnimalAITest, AShotAnimalLiesStillWithItsDeathClip) {
    Pasture p(30, "", 6, R"([{"type": "EnemyHealth"}])");
    auto* health = p.w.Get<EnemyHealth>("/Boar");
    p.w.Step(0.02, 30);
    health->isDead = true;
    p.ai->Animation->CrossFade("Death");
    p.w.Step(0.02);
    const Vector3 at = p.boar();
    p.Touch();
    p.w.RunFor(3);
    EXPECT_LT(Vector3::Distance(p.boar(), at), 0.05f);
    EXPECT_FALSE(p.ai->IsInRadar) << "a dead animal does not flee";
    EXPECT_TRUE(p.Playing("Death"));
    EXPECT_FALSE(p.Playing("Walk"));
}

// On a 20 degree ramp the body takes the ground's tilt, unless told not to; adjustSlope does
// the same alone.
TEST(AnimalAITest, TheBodyFollowsTheSlopeUnlessToldNotTo) {
    struct Case {
        const char* component;
        const char* fields;
        bool tilts;
    };
    const Case cases[] = {
        {"adjustSlope", R"({"originOffset": [0, 1, 0], "maxRayDist": 5})", true},
        {"adjustSlope", R"({"originOffset": [0, 1, 0], "maxRayDist": 0.5})", false},  // the ray falls short
        {"Animal_AI", R"({"originOffset": [0, 1, 0], "maxRayDist": 5})", true},
        {"Animal_AI", R"({"originOffset": [0, 1, 0], "maxRayDist": 5, "SlopeAdjustment": "DontUse"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.component) + " " + c.fields);
        HeadlessWorld w;
        const std::string agent = std::string(c.component) == "Animal_AI"
                                      ? R"({"type": "NavMeshAgent", "fields": {"updatePosition": false, "updateRotation": false}}, {"type": "Animation"},)"
                                      : "";
        w.AddScene("Ramp", R"({"objects": [
            {"name": "Ramp", "rotation": [-20, 0, 0], "components": [{"type": "BoxCollider", "fields": {"size": [10, 0.2, 10]}}]},
            {"name": "Body", "position": [0, 0.2, 0], "components": [)" + agent + R"({"type": ")" + c.component +
                               R"(", "fields": )" + c.fields + "}]}]}");
        ASSERT_TRUE(w.Load("Ramp")) << w.errors();
        w.Step(0.02, 3);
        const Vector3 up = w.Find("/Body")->transform().up();
        const Vector3 normal = Quaternion::Euler(-20, 0, 0) * Vector3::up;
        if (c.tilts) {
            EXPECT_LT(Vector3::Angle(up, normal), 0.5f);
        } else {
            EXPECT_LT(Vector3::Angle(up, Vector3::up), 0.01f);
        }
    }
}

}  // namespace
}  // namespace ff::game
