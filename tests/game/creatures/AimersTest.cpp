#include <gtest/gtest.h>

#include <string>

#include "game/creatures/AILook.h"
#include "game/creatures/AILookUpdated.h"
#include "game/creatures/CustomLookAt.h"
#include "game/creatures/SmoothLookAt.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

// An aimer on /Eye at the origin among tagged objects.
struct Range {
    HeadlessWorld w;
    Transform* eye = nullptr;

    Range(const std::string& aimer, const std::string& targets) {
        w.AddScene("Range", R"({"objects": [)" + targets + R"({"name": "Eye", "components": [)" + aimer + "]}]}");
        EXPECT_TRUE(w.Load("Range")) << w.errors();
        eye = &w.Find("/Eye")->transform();
    }
    GameObject* Obj(const char* path) const { return w.Find(path); }
};

std::string Tagged(const char* name, const char* tag, float x, float z) {
    return R"({"name": ")" + std::string(name) + R"(", "tag": ")" + tag + R"(", "position": [)" +
           std::to_string(x) + ", 0, " + std::to_string(z) + "]},";
}

// AILook takes the nearest object of the last tag that has any; AILookUpdated the same among
// objects within its reach, a later tag overriding only with one in reach.
TEST(AimersTest, EachSearchPicksItsTargetAsItsRuleSays) {
    struct Case {
        const char* aimer;
        std::string targets;
        const char* expected;  // nullptr: none
    };
    const std::string faceNearEnemyFar = Tagged("Face", "Face", 5, 0) + Tagged("Enemy", "Enemy", 0, 50);
    const Case cases[] = {
        {R"({"type": "AILook", "fields": {"TargetTag": ["Face", "Enemy"]}})", faceNearEnemyFar, "/Enemy"},
        {R"({"type": "AILook", "fields": {"TargetTag": ["Enemy", "Face"]}})", faceNearEnemyFar, "/Face"},
        {R"({"type": "AILook", "fields": {"TargetTag": ["Face", "Ghoost"]}})",
         Tagged("FarFace", "Face", 0, 30) + Tagged("NearFace", "Face", -4, 0), "/NearFace"},
        {R"({"type": "AILookUpdated", "fields": {"TargetTag": ["Face", "Enemy"], "Distance": 20}})",
         faceNearEnemyFar, "/Face"},
        {R"({"type": "AILookUpdated", "fields": {"TargetTag": ["Face", "Enemy"], "Distance": 60}})",
         faceNearEnemyFar, "/Enemy"},
        {R"({"type": "AILookUpdated", "fields": {"TargetTag": ["Face"]}})",
         Tagged("Far", "Face", 1200, 0), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.aimer));
        Range r(c.aimer, c.targets);
        r.w.Step(0.02, 10);
        GameObject* picked = nullptr;
        if (auto* look = r.eye->gameObject().GetComponent<AILook>()) {
            picked = look->target.get();
            if (c.expected != nullptr) {
                EXPECT_GT(look->lastPick(), 0);
            }
        }
        if (auto* look = r.eye->gameObject().GetComponent<AILookUpdated>()) picked = look->target.get();
        EXPECT_EQ(picked, c.expected != nullptr ? r.Obj(c.expected) : nullptr);
        if (c.expected == nullptr) {
            EXPECT_EQ(r.eye->rotation(), Quaternion::identity()) << "no target, no turn";
        }
    }
}

TEST(AimersTest, AFoundTargetIsKeptUntilItIsDestroyedThenTheSearchRunsAgain) {
    Range r(R"({"type": "AILook", "fields": {"TargetTag": ["Face"]}})",
            Tagged("Near", "Face", 0, 3) + Tagged("Far", "Face", 0, 9));
    AILook& look = *r.eye->gameObject().GetComponent<AILook>();
    r.w.Step(0.02);
    ASSERT_EQ(look.target.get(), r.Obj("/Near"));
    r.Obj("/Far")->transform().SetPosition({0, 0, 1});  // nearer now, but the pick stands
    r.w.Step(0.02, 3);
    EXPECT_EQ(look.target.get(), r.Obj("/Near"));
    Destroy(r.Obj("/Near"));
    r.w.Step(0.02, 2);
    EXPECT_EQ(look.target.get(), r.Obj("/Far"));
}

// One frame's turn towards a target 90 degrees to the right is the interpolation with the
// aimer's parameter: frame time x 20, x 10, x 3 (per physics step), or x speed. CustomLookAt
// interpolates towards its clamped look as the clamp hands it on, (x/w, y/w, z/w, 1), which
// is longer than a unit quaternion and so pulls harder.
TEST(AimersTest, EachAimerTurnsByItsOwnRate) {
    struct Case {
        const char* aimer;
        double frame;
        float t;
        Quaternion towards;
    };
    const Quaternion look = Quaternion::LookRotation(Vector3::right);
    const Quaternion clamped{0, 1, 0, 1};
    const Case cases[] = {
        {R"({"type": "AILookUpdated", "fields": {"TargetTag": ["Face"], "target": "/Target"}})", 0.02, 0.4f, look},
        {R"({"type": "AILookUpdated", "fields": {"TargetTag": ["Face"], "target": "/Target"}})", 0.1, 1.0f, look},
        {R"({"type": "SmoothLookAt", "fields": {"target": "/Target"}})", 0.02, 0.2f, look},
        {R"({"type": "AILook", "fields": {"TargetTag": ["Face"], "target": "/Target"}})", 0.02, 0.06f, look},
        {R"({"type": "CustomLookAt", "fields": {"target": "/Target", "speed": 5, "yMin": -180, "yMax": 180}})",
         0.02, 0.1f, clamped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.aimer) + " frame " + std::to_string(c.frame));
        Range r(c.aimer, R"({"name": "Target", "position": [10, 0, 0]},)");
        const Quaternion before = r.eye->rotation();
        r.w.Step(c.frame);
        const Quaternion expected = Quaternion::Lerp(before, c.towards, c.t);
        EXPECT_LT(Quaternion::Angle(r.eye->rotation(), expected), 0.05f);
    }
}

TEST(AimersTest, SmoothLookAtWithoutATargetStaysPut) {
    Range r(R"({"type": "SmoothLookAt"})", "");
    r.w.Step(0.02, 5);
    EXPECT_EQ(r.eye->rotation(), Quaternion::identity());
    EXPECT_EQ(r.w.errors(), "");
}

TEST(AimersTest, ClampAngleKeepsARangeAcrossTheSeam) {
    struct Case {
        float angle, min, max, expected;
    };
    const Case cases[] = {
        {350, -40, 40, 350}, {300, -40, 40, 320}, {45, -40, 40, 40},  {-45, -40, 40, -40},
        {10, -40, 40, 10},   {200, 90, 270, 200}, {20, 90, 270, 90},  {630, -40, 40, 680},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(AILook::ClampAngle(c.angle, c.min, c.max), c.expected)
            << c.angle << " in [" << c.min << ", " << c.max << "]";
}

// Settled on a target up and to the right, CustomLookAt's aim stays within its limits (the
// roll the clamp leaves in the quaternion costs each angle a little: 28 and -22 for limits of
// 30 and 20); with all limits 0 it cannot turn at all towards a target level with it.
TEST(AimersTest, CustomLookAtHoldsItsAimWithinTheLimits) {
    struct Case {
        const char* limits;
        Vector3 target;
        float pitch, yaw;  // of the settled aim, degrees (pitch up is negative)
    };
    const Case cases[] = {
        {R"("xMin": -20, "xMax": 20, "yMin": -30, "yMax": 30)", {10, 10, 10}, -22.2f, 28.2f},
        {R"("xMin": -60, "xMax": 60, "yMin": -60, "yMax": 60)", {0, 0, 10}, 0, 0},
        {R"("xMin": -60, "xMax": 60, "yMin": -60, "yMax": 60)", {-10, 0, 10}, 0, -45},
        {"", {10, 0, 0}, 0, 0},
        // Straight behind, the look's w is 0: the clamp's division must not leave the aim
        // undefined.
        {R"("xMin": -60, "xMax": 60, "yMin": -60, "yMax": 60)", {0, 0, -10}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limits);
        const std::string fields = std::string(R"({"target": "/Target")") + (*c.limits ? ", " : "") + c.limits + "}";
        Range r(R"({"type": "CustomLookAt", "fields": )" + fields + "}",
                R"({"name": "Target", "position": [)" + std::to_string(c.target.x) + ", " +
                    std::to_string(c.target.y) + ", " + std::to_string(c.target.z) + "]},");
        r.w.Step(0.02, 300);
        const Vector3 f = r.eye->forward();
        const float yaw = math::kRad2Deg * std::atan2(f.x, f.z);
        const float pitch = -math::kRad2Deg * std::asin(f.y);
        EXPECT_NEAR(yaw, c.yaw, 1.5f);
        EXPECT_NEAR(pitch, c.pitch, 1.5f);
    }
}

}  // namespace
}  // namespace ff::game
