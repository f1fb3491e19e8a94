#include <gtest/gtest.h>

#include <string>

#include "game/creatures/DroneAI.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

// A drone at the origin on its character controller; `fields` are DroneAI's, `extra` more
// objects of the scene.
struct Sky {
    HeadlessWorld w;
    DroneAI* drone = nullptr;

    explicit Sky(const std::string& fields, const std::string& extra = "") {
        w.AddScene("Sky", R"({"objects": [)" + extra + R"({"name": "Drone", "position": [0, 5, 0],
            "components": [{"type": "CharacterController", "fields": {"radius": 0.5, "height": 1}},
                           {"type": "DroneAI", "fields": )" + fields + "}]}]}");
        EXPECT_TRUE(w.Load("Sky")) << w.errors();
        drone = w.Get<DroneAI>("/Drone");
    }
    Vector3 at() const { return drone->transform().position(); }
};

TEST(DroneAITest, DecisionsLandInTheBoxNudgedPastItsLowCornerWithAPauseAndAMood) {
    // No pause: it decides every frame. The defaults' box is x and z 200, y 30 to 100.
    Sky s(R"({"AiDelayMin": 0, "AiDelayMax": 0})");
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    int flying = 0;
    for (int frame = 0; frame < 400; ++frame) {
        s.w.Step(1.0 / 60);
        const Vector3 t = s.drone->targetPosition;
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], t[i]);
            hi[i] = std::max(hi[i], t[i]);
        }
        ASSERT_TRUE(s.drone->state == 0 || s.drone->state == 1);
        flying += s.drone->state == 0 ? 1 : 0;
    }
    EXPECT_FLOAT_EQ(lo.x, 202);
    EXPECT_FLOAT_EQ(hi.x, 204);
    EXPECT_FLOAT_EQ(lo.z, 202);
    EXPECT_FLOAT_EQ(hi.z, 204);
    EXPECT_GE(lo.y, 31);
    EXPECT_LT(lo.y, 33);
    EXPECT_LE(hi.y, 103);
    EXPECT_GT(hi.y, 101);
    EXPECT_GT(flying, 140);
    EXPECT_LT(flying, 260);
}

// Slip 10 at 60 frames a second eases the heading a sixth of the way each frame; hovering
// stops it at once, and any other state keeps the last heading.
TEST(DroneAITest, HeadingEasesTowardsTheTargetAndHoverStopsItAtOnce) {
    Sky s(R"({"AiDelayMin": 100, "AiDelayMax": 100})");
    const double dt = 1.0 / 60;
    s.w.Step(dt);  // the first frame decides
    EXPECT_GT(s.drone->thinkTime(), 99);
    s.drone->state = 1;
    s.w.Step(dt);
    EXPECT_EQ(s.drone->heading(), Vector3::zero);
    const Vector3 hovered = s.at();
    s.w.Step(dt);
    EXPECT_LT(Vector3::Distance(s.at(), hovered), 1e-4f);

    s.drone->state = 0;
    s.drone->targetPosition = s.at() + Vector3{10, 0, 0};
    s.w.Step(dt);
    EXPECT_NEAR(s.drone->heading().x, 10.0f / 60, 1e-4f);
    s.w.Step(dt);
    EXPECT_NEAR(s.drone->heading().x, 10.0f / 60 + (1 - 10.0f / 60) * 10.0f / 60, 1e-4f);
    EXPECT_NEAR(s.at().x - hovered.x, 3 * dt * (10.0f / 60 + 0.3056f), 2e-3f) << "moved at Speed 3 along it";

    s.drone->state = 7;
    const Vector3 kept = s.drone->heading();
    s.w.Step(dt, 5);
    EXPECT_EQ(s.drone->heading(), kept);
}

// Flying at a wall with a long pause: touching it makes a new decision at once (a new pause
// and target); in open air the same flight keeps its first decision.
TEST(DroneAITest, AnyCollisionMakesItPlanAgainAtOnce) {
    for (const bool wall : {true, false}) {
        SCOPED_TRACE(wall ? "wall" : "open air");
        const std::string wallJson = wall ? R"({"name": "Wall", "position": [4, 5, 0],
            "components": [{"type": "BoxCollider", "fields": {"size": [1, 10, 10]}}]},)"
                                          : "";
        // The box lies beyond the wall: x 20, y 4 (+1..3), z -1 (+2..4).
        Sky s(R"({"AiDelayMin": 50, "AiDelayMax": 60, "Speed": 6, "minPositionX": 20, "maxPostionX": 20,
                  "minPositionY": 4, "maxPostionY": 4, "minPositionZ": -4, "maxPositionZ": -4})",
              wallJson);
        s.w.Step(0.02);
        s.drone->state = 0;
        const Vector3 firstTarget = s.drone->targetPosition;
        float last = s.drone->thinkTime();
        int replans = 0;
        float replanX = 0;
        for (int frame = 0; frame < 150; ++frame) {
            s.w.Step(0.02);
            if (s.drone->thinkTime() > last) {
                ++replans;
                replanX = s.at().x;
            }
            last = s.drone->thinkTime();
            if (replans > 0) break;
        }
        if (wall) {
            EXPECT_EQ(replans, 1);
            EXPECT_GT(replanX, 2.5f) << "at the wall's face";
            EXPECT_LT(replanX, 3.6f);
            EXPECT_GE(s.drone->thinkTime(), 49);
        } else {
            EXPECT_EQ(replans, 0);
            EXPECT_EQ(s.drone->targetPosition, firstTarget);
            EXPECT_GT(s.at().x, 10) << "it flew on past where the wall would be";
        }
    }
}

}  // namespace
}  // namespace ff::game
