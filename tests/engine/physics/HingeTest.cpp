/*
 * Builds links hinged end to end, steps the world and checks from the link transforms that the
 * joints hold, limit, drive or let go as set. The fixture can connect the links at once or leave
 * that to the test, which then calls Connect after stepping. The last tests cover joints that
 * cannot work, for want of a body or a finite setting: each must warn once, however many steps
 * run, and the second kind must hold again when mended.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace ff {
namespace {

using test::PhysicsFixture;

// Links one unit long laid out along +x from the world origin, each hinged about z at its
// left end: link 0 to the world, the others to the link before.
struct Chain : PhysicsFixture {
    // Parallel to hinges: entry i of both belongs to the same object.
    std::vector<Rigidbody*> links;
    std::vector<HingeJoint*> hinges;
    explicit Chain(int count, bool connectLater = false) {
        for (int i = 0; i < count; ++i) {
            BoxCollider* box =
                Box("Link" + std::to_string(i), {0.5f + static_cast<float>(i), 0, 0}, {1, 0.2f, 0.2f});
            links.push_back(box->gameObject().AddComponent<Rigidbody>());
            auto* hinge = box->gameObject().AddComponent<HingeJoint>();
            // In the link's own space. Link i spans x = i to i + 1, so its hinge sits at x = i,
            // exactly where link i - 1 ends.
            hinge->anchor = {-0.5f, 0, 0};
            hinge->axis = {0, 0, 1};
            hinges.push_back(hinge);
        }
        if (!connectLater) Connect();
    }
    void Connect() {
        // Starts at 1 because link 0 has no link before it; its connectedBody stays unset, which
        // hinges it to the world.
        for (std::size_t i = 1; i < links.size(); ++i)
            hinges[i]->connectedBody = links[i - 1];
    }
    // Worked out from the current transform, so a gap between Start(i) and End(i - 1) shows how
    // far a joint has drifted.
    [[nodiscard]] Vector3 Start(std::size_t i) const {
        return links[i]->transform().TransformPoint({-0.5f, 0, 0});
    }
    [[nodiscard]] Vector3 End(std::size_t i) const {
        return links[i]->transform().TransformPoint({0.5f, 0, 0});
    }
};

TEST(HingeJoint, ChainOfThreeHangsFromAFixedAnchorAndKeepsItsLengths) {
    Chain f(3, /*connectLater=*/true);
    // One step with every link still hinged to the world, so Connect has to change joints already
    // in use.
    f.Steps(1);
    f.Connect();  // as a builder does before the first frame: picked up at the next step
    for (Rigidbody* rb : f.links) {
        rb->drag = 1;  // settles in the time the test runs
        rb->angularDrag = 1;
    }
    f.Steps(500);
    for (std::size_t i = 0; i < 3; ++i) {
        const Vector3 joint = i == 0 ? Vector3::zero : f.End(i - 1);
        EXPECT_LT((f.Start(i) - joint).magnitude(), 0.03f) << "link " << i;
    }
    // Hanging: the bottom link is below the anchor by nearly the chain's length.
    EXPECT_LT(f.End(2).y, -2.7f);
    EXPECT_NEAR(f.End(2).x, 0, 0.3f);
    EXPECT_NEAR(f.End(2).z, 0, 0.01f);  // it only turns about z
    EXPECT_EQ(f.w.log().Count(LogLevel::Warning), 0u) << f.w.errors();
}

TEST(HingeJoint, LimitsHoldTheSwingAndAMotorTurnsIt) {
    Chain f(1);
    f.hinges[0]->useLimits = true;
    f.hinges[0]->limits = {-30, 30};
    f.Steps(200);
    EXPECT_NEAR(std::fabs(f.hinges[0]->angle()), 30, 2);
    // The free end of a link one unit long hangs at -sin(angle). At 32 degrees, the limit plus the
    // tolerance of 2, that is about -0.53.
    EXPECT_GT(f.End(0).y, -std::sin(32 * 3.14159f / 180) * 1.0f);

    Chain g(1);
    g.links[0]->useGravity = false;
    g.links[0]->angularDrag = 0;
    g.hinges[0]->useMotor = true;
    // The first value is a speed in degrees per second, while angularVelocity is in radians: 90
    // degrees is the pi / 2 expected below. With gravity and angular drag off, nothing works
    // against the motor.
    g.hinges[0]->motor = {90, 1000};
    g.Steps(50);
    EXPECT_NEAR(std::fabs(g.links[0]->angularVelocity.z), 3.14159f / 2, 0.05f);
    EXPECT_NEAR(g.Start(0).magnitude(), 0, 0.02f);
}

TEST(HingeJoint, WithoutABodyItWarnsOnceAndHoldsNothing) {
    PhysicsFixture f;
    GameObject* go = f.Object("Loose", {0, 0, 0});
    go->AddComponent<HingeJoint>();
    f.Steps(10);
    EXPECT_EQ(f.w.log().Count(std::string_view("no Rigidbody")), 1u);
}

TEST(HingeJoint, SettingsThatAreNotNumbersAreLoggedOnceAndHoldNothingUntilMended) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below cannot capture; nan and inf are handed in
        // instead.
        void (*spoil)(HingeJoint&, float nan, float inf);
    };
    const Case cases[] = {
        {"anchor", [](HingeJoint& h, float n, float) { h.anchor.x = n; }},
        {"axis", [](HingeJoint& h, float n, float) { h.axis.y = n; }},
        {"limits",
         [](HingeJoint& h, float, float i) {
             // The flag is switched on with the bad value, so that the setting is in use.
             h.useLimits = true, h.limits = {-i, 10};
         }},
        {"spring",
         [](HingeJoint& h, float n, float) {
             h.useSpring = true, h.spring = {5, n, 0};
         }},
        {"motor",
         [](HingeJoint& h, float n, float i) {
             // Both values are bad here, yet the test still allows a single warning.
             h.useMotor = true, h.motor = {n, i};
         }},
    };
    for (const Case& c : cases) {
        Chain f(1);
        // Without gravity a link that nothing holds stays put, so any movement must come from the
        // bad setting. A position that is itself not a number fails the check too, as it compares
        // false.
        f.links[0]->useGravity = false;
        const Vector3 anchor = f.hinges[0]->anchor, axis = f.hinges[0]->axis;
        c.spoil(*f.hinges[0], nan, inf);
        f.Steps(20);
        EXPECT_EQ(f.w.log().Count(LogLevel::Warning), 1u) << c.what << ": " << f.w.errors();
        EXPECT_TRUE(f.w.log().Contains(std::string(c.what) + " is not finite")) << c.what;
        EXPECT_NEAR(f.Start(0).magnitude(), 0, 1e-4f) << c.what;  // no spin, no flight
        // Mended: it holds the link against gravity again.
        f.hinges[0]->anchor = anchor;
        f.hinges[0]->axis = axis;
        // The bad limits, spring and motor values stay in place; switching their use off is enough
        // to mend the joint and must bring no second warning.
        f.hinges[0]->useLimits = f.hinges[0]->useSpring = f.hinges[0]->useMotor = false;
        // Now the link would fall if the hinge were still idle, so staying within 0.03 of the
        // origin proves it holds again.
        f.links[0]->useGravity = true;
        f.Steps(50);
        EXPECT_NEAR(f.Start(0).magnitude(), 0, 0.03f) << c.what;
        EXPECT_EQ(f.w.log().Count(LogLevel::Warning), 1u) << c.what << ": " << f.w.errors();
    }
}

}  // namespace
}  // namespace ff
