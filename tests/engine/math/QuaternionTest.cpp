/*
 * Checks rotations mainly by what they do to vectors, since q and -q turn a vector identically but
 * differ in every nonzero component. SameRotation compares rotations whatever their sign, while
 * EXPECT_EQ is kept for exact results such as identity fallbacks. The cases fix the conventions
 * that callers depend on: angles in degrees, left-handed axes, Euler angles applied z, then x,
 * then y, and the right operand of a product applied first. Zero-length and opposite inputs are
 * covered because they leave the rotation axis undefined.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/MathUtil.h"

namespace ff {
namespace {

TEST(Quaternion, EulerTurnsAxesTheLeftHandedWay) {
    struct Case {
        Vector3 euler;
        Vector3 in;
        Vector3 out;
    };
    // The two-angle rows pin the order as well as the signs. For {90, 90, 0}, x takes forward to
    // down and y leaves it there; with y first it would end at right. For {90, 0, 90}, z takes
    // right to up and x takes up to forward.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward, Vector3::right},
        {{0, -90, 0}, Vector3::forward, Vector3::left},
        {{0, 180, 0}, Vector3::forward, Vector3::back},
        {{90, 0, 0}, Vector3::forward, Vector3::down},  // positive pitch tips the nose down
        {{0, 0, 90}, Vector3::right, Vector3::up},
        // z is applied first, y last: up -> left (z) -> forward (y). The other order gives left.
        {{0, 90, 90}, Vector3::up, Vector3::forward},
        {{90, 90, 0}, Vector3::forward, Vector3::down},
        {{90, 0, 90}, Vector3::right, Vector3::forward},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out)) << testing::PrintToString(c.euler);
    }
}

TEST(Quaternion, EulerComposesYThenXThenZ) {
    // Read from right to left: 50 about z, then 30 about x, then 40 about y.
    const Quaternion expected = Quaternion::AngleAxis(40, Vector3::up) *
                                Quaternion::AngleAxis(30, Vector3::right) *
                                Quaternion::AngleAxis(50, Vector3::forward);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(30, 40, 50), expected, 1e-6f));
    // The axis has length 5, so AngleAxis must not rely on a unit axis; a zero axis gives
    // identity.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, {0, 5, 0}), Quaternion::Euler(0, 90, 0), 1e-6f));
    EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::zero), Quaternion::identity());
}

TEST(Quaternion, EulerAnglesRoundTripAwayFromGimbalLock) {
    // Each pitch stays strictly between -90 and 90, where the three angles are unique up to whole
    // turns. A pitch beyond that could come back as a different triple for the same rotation. The
    // last case returns 725 as 5 and -370 as 350.
    const Vector3 cases[] = {{0, 0, 0},      {10, 20, 30},          {-45, 170, -60}, {80, 350, 10},
                             {-80, 0, 0},    {30, 0, 200},          {0, 359.5f, 0},  {-89, 45, 45},
                             {45, -135, 90}, {12.5f, 720 + 5, -370}};
    for (const Vector3& e : cases) {
        const Vector3 got = Quaternion::Euler(e).eulerAngles();
        const Vector3 want{math::Repeat(e.x, 360), math::Repeat(e.y, 360), math::Repeat(e.z, 360)};
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(got[i], 0.0f);
            EXPECT_LT(got[i], 360.0f);
            // DeltaAngle is needed because 359.9999 against 0 is a tiny error that plain
            // subtraction would report as almost 360.
            EXPECT_NEAR(math::DeltaAngle(got[i], want[i]), 0.0f, 2e-3f)
                << testing::PrintToString(e) << " -> " << testing::PrintToString(got);
        }
    }
}

TEST(Quaternion, EulerAnglesAtGimbalLockStillDescribeTheRotation) {
    // At a pitch of 90 or -90, yaw and roll turn about the same vertical line, so 30 and 20 can't
    // be recovered separately. With z fixed at 0, y takes the combined turn: 30 - 20 = 10 at pitch
    // 90 and 30 + 20 = 50 at -90. That is why the rotation is compared and not the original
    // angles.
    for (float pitch : {90.0f, -90.0f}) {
        const Quaternion q = Quaternion::Euler(pitch, 30, 20);
        const Vector3 e = q.eulerAngles();
        EXPECT_NEAR(math::DeltaAngle(e.x, pitch), 0.0f, 1e-2f);
        EXPECT_EQ(e.z, 0.0f);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 1e-5f)) << testing::PrintToString(e);
    }
}

TEST(Quaternion, LookRotationFacesForward) {
    EXPECT_NEAR(Quaternion::LookRotation(Vector3::right).eulerAngles().y, 90.0f, 1e-4f);
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity());
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward), Quaternion::identity()));
    // The up hint points right, so local up must swing from world up to world right, a roll of
    // -90.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward, Vector3::right),
                             Quaternion::Euler(0, 0, -90)));

    // The last two directions sit at or near a half turn, where w approaches 0 and a conversion
    // that divides by w would break down.
    const Vector3 dirs[] = {{1, 2, 3}, {-4, 0.5f, -1}, {0, -1, 1}, Vector3::back, {1e-3f, 0, -1}};
    for (const Vector3& d : dirs) {
        const Quaternion q = Quaternion::LookRotation(d);
        EXPECT_TRUE(Near(q * Vector3::forward, d.normalized())) << testing::PrintToString(d);
        // Local right stays level: the camera does not roll.
        EXPECT_NEAR((q * Vector3::right).y, 0.0f, 1e-6f) << testing::PrintToString(d);
        EXPECT_GT((q * Vector3::up).y, 0.0f);
    }
}

TEST(Quaternion, LookRotationAlongUpIsFiniteAndFacesIt) {
    // The view direction is parallel to the up hint, so their cross product is zero and the hint
    // can't settle the roll. Only finiteness and facing are checked; the roll is left open.
    for (const Vector3& d : {Vector3::up, Vector3::down, Vector3{0, 3, 0}}) {
        const Quaternion q = Quaternion::LookRotation(d, Vector3::up);
        ASSERT_TRUE(IsFinite(q));
        EXPECT_TRUE(Near(q * Vector3::forward, d.normalized()));
    }
    EXPECT_TRUE(
        Near(Quaternion::LookRotation(Vector3::right, Vector3::zero) * Vector3::forward, Vector3::right));
}

TEST(Quaternion, FromToRotationIncludingOpposites) {
    struct Case {
        Vector3 from;
        Vector3 to;
    };
    // Opposite vectors have no unique axis, since any perpendicular one gives a valid half turn.
    // {1, 2, 3} with {-2, -4, -6} tries this off the main axes and with unequal lengths. The last
    // pair is parallel and must give no turn at all.
    const Case cases[] = {{Vector3::up, Vector3::forward}, {{1, 2, 3}, {-3, 0, 1}},
                          {Vector3::up, Vector3::down},    {Vector3::forward, Vector3::back},
                          {Vector3::right, Vector3::left}, {{1, 2, 3}, {-2, -4, -6}},
                          {{2, 0, 0}, {5, 0, 0}}};
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        ASSERT_TRUE(IsFinite(q));
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-6f);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized()))
            << testing::PrintToString(c.from) << " -> " << testing::PrintToString(c.to);
        // Facing the target isn't enough: the turn must be no larger than the angle between the
        // vectors, which rules out extra twist.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to), 1e-3f);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero, Vector3::up), Quaternion::identity());
}

TEST(Quaternion, SlerpAndLerpTakeTheShortArc) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    // The same rotation as b, but its dot product with a is negative. Unless the blend flips the
    // sign, the halfway point would be a yaw of -135 instead of 45.
    const Quaternion bFlipped{-b.x, -b.y, -b.z, -b.w};
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0), 1e-7f));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, bFlipped, 0.5f), Quaternion::Euler(0, 45, 0), 1e-7f));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0), 1e-7f));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 7.0f), b, 1e-7f));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0), 1e-6f));
    // By symmetry a normalized lerp meets slerp at the midpoint, so 45 is expected exactly; at
    // other fractions between the ends the two differ slightly.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, bFlipped, 0.5f), Quaternion::Euler(0, 45, 0), 1e-7f));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, -1.0f), a, 1e-7f));
    // With equal ends the angle is 0, and the textbook slerp formula would divide by its sine.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(b, b, 0.3f), b, 1e-7f));
}

TEST(Quaternion, AngleMeasuresTheRotationBetween) {
    const Quaternion y90 = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), y90), 90.0f, 1e-4f);
    // A yaw of 270 is also -90, and the shorter turn is the one reported.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 270, 0)), 90.0f, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(y90, Quaternion::Euler(0, 90, 180)), 180.0f, 1e-4f);
    EXPECT_EQ(Quaternion::Angle(y90, Quaternion{-y90.x, -y90.y, -y90.z, -y90.w}), 0.0f);
    // Small angles survive; an acos of the dot product would give 0 here.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(0.01f, Vector3::up)), 0.01f,
                1e-5f);
}

TEST(Quaternion, RotateTowardsClampsTheStep) {
    const Quaternion from = Quaternion::identity();
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0), 1e-7f));
    // A step past the end returns the target itself, component for component, so callers can test
    // for arrival with ==.
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 120), to);
    EXPECT_EQ(Quaternion::RotateTowards(from, to, math::kInfinity), to);
    // A negative or NaN step stays at the start and never turns away from the target.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, -30), from));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, std::nanf("")), from));
}

TEST(Quaternion, CompositionAppliesRightOperandFirst) {
    const Quaternion a = Quaternion::Euler(10, 70, -30);
    const Quaternion b = Quaternion::Euler(-50, 5, 120);
    const Vector3 v{1, -2, 0.5f};
    EXPECT_TRUE(Near((a * b) * v, a * (b * v)));
    // Here x takes forward to down and y leaves it; in the swapped product below, y takes forward
    // to right and x leaves that.
    EXPECT_TRUE(
        Near(Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0) * Vector3::forward, Vector3::down));
    EXPECT_TRUE(
        Near(Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 90, 0) * Vector3::forward, Vector3::right));
    EXPECT_TRUE(SameRotation(a * Quaternion::Inverse(a), Quaternion::identity(), 1e-6f));
    EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v));
}

TEST(Quaternion, DegenerateInputsGiveIdentity) {
    const Quaternion zero{0, 0, 0, 0};
    // A zero quaternion has no length to divide by, so identity stands in for what would otherwise
    // be NaN.
    EXPECT_EQ(Quaternion::Inverse(zero), Quaternion::identity());
    EXPECT_EQ(zero.normalized(), Quaternion::identity());
    EXPECT_EQ(Quaternion::Slerp(zero, Quaternion::Euler(0, 90, 0), 0.5f), Quaternion::identity());
    EXPECT_EQ(zero.eulerAngles(), Vector3::zero);
    EXPECT_EQ(Quaternion{}, Quaternion::identity());
}

TEST(Quaternion, ToAngleAxisInvertsAngleAxis) {
    float angle = 0;
    Vector3 axis;
    // The axis comes back at unit length with its sign kept: 120 about down, not -120 about up.
    Quaternion::AngleAxis(120, {0, -2, 0}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 120.0f, 1e-4f);
    EXPECT_TRUE(Near(axis, Vector3::down));
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    // With no turn any axis is correct, so only its unit length is required.
    EXPECT_EQ(axis.sqrMagnitude(), 1.0f);
}

}  // namespace
}  // namespace ff
