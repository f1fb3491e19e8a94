/*
 * Pins vector operations to small worked examples, with a few matching checks for the two- and
 * four-component types. Cross products fix the left-handed, y-up axes that the quaternion tests
 * also rely on. The static_asserts require the operators and conversions to work at compile time.
 * Zero fallbacks and clamped end points are mostly compared exactly, and rounded results through
 * Near or EXPECT_FLOAT_EQ.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace ff {
namespace {

TEST(Vector3, ConstantsFollowLeftHandedYUp) {
    // The order of the operands carries the sign: swapping them would give left.
    static_assert(Vector3::Cross(Vector3::up, Vector3::forward) == Vector3::right);
    static_assert(Vector3::Cross(Vector3::forward, Vector3::right) == Vector3::up);
    static_assert(-Vector3::forward == Vector3::back && -Vector3::right == Vector3::left);
    static_assert(Vector3{1, 2, 3} + Vector3{1, 1, 1} * 2.0f == Vector3{3, 4, 5});
    static_assert(Vector3::Scale({1, 2, 3}, {2, 3, 4}) == Vector3{2, 6, 12});
    EXPECT_EQ(Vector3{}, Vector3::zero);
}

TEST(Vector3, IndexingReadsAndWritesComponents) {
    Vector3 v{1, 2, 3};
    v[2] = 9.0f;
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], 2.0f);
    EXPECT_EQ(v.z, 9.0f);
    Vector4 w{1, 2, 3, 4};
    w[3] = 7.0f;
    EXPECT_EQ(w, (Vector4{1, 2, 3, 7}));
}

TEST(Vector3, NormalizeKeepsTinyVectorsZero) {
    // A vector this short gives exact zero and not a unit vector, so callers can't assume length 1
    // after normalizing.
    EXPECT_EQ((Vector3{1e-6f, 0, 0}.normalized()), Vector3::zero);
    EXPECT_EQ((Vector2{0, 1e-6f}.normalized()), Vector2::zero);
    EXPECT_EQ((Vector4{0, 0, 0, 1e-6f}.normalized()), Vector4::zero);
    Vector3 v{3, 0, 4};
    v.Normalize();
    EXPECT_TRUE(Near(v, {0.6f, 0, 0.8f}));
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
}

TEST(Vector3, AngleIsAccurateAtTheExtremes) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward, Vector3::right), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward, Vector3::back), 180.0f);
    // The lengths are 1 and about 7.07, so the result must not depend on unit inputs.
    EXPECT_FLOAT_EQ(Vector3::Angle({1, 0, 0}, {5, 5, 0}), 45.0f);
    // A zero vector has no direction; the angle is defined as 0 instead of NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::zero, Vector3::up), 0.0f);
    // acos of a float cosine would report 0 here.
    EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {1, 1e-4f, 0}), 0.0057295779f, 1e-7f);
    // The sign is taken about the third argument: forward to right is positive about up, matching
    // a positive yaw in Quaternion::Euler.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f);
    EXPECT_FLOAT_EQ(Vector2::SignedAngle(Vector2::right, Vector2::up), 90.0f);
    EXPECT_FLOAT_EQ(Vector2::Angle(Vector2::right, Vector2::left), 180.0f);
}

TEST(Vector3, InterpolationAndSteps) {
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 2.0f), (Vector3{10, 20, 30}));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {10, 20, 30}, -0.5f), (Vector3{-5, -10, -15}));
    // The distance is 5, so a step of 2.5 covers half of it.
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 2.5f), {0, 1.5f, 2}));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {0, 3, 4}, 5.0f), (Vector3{0, 3, 4}));
    // Start and target coincide, so the zero distance must not be used as a divisor.
    EXPECT_EQ(Vector2::MoveTowards({1, 1}, {1, 1}, 0.0f), (Vector2{1, 1}));
    EXPECT_TRUE(Near(ToVector3(Vector4::MoveTowards({0, 0, 0, 0}, {0, 0, 0, 8}, 2.0f)), {0, 0, 0}));
}

TEST(Vector3, ProjectionsAndReflection) {
    const Vector3 v{2, 3, 4};
    // The axis has length 5, so the dot product is divided by its square: 15 / 25 * 5 = 3.
    EXPECT_TRUE(Near(Vector3::Project(v, {0, 5, 0}), {0, 3, 0}));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, {0, 5, 0}), {2, 0, 4}));
    EXPECT_EQ(Vector3::Project(v, Vector3::zero), Vector3::zero);
    // v - 2 * dot(v, n) * n with a dot of -1 turns y from -1 to 1.
    EXPECT_EQ(Vector3::Reflect({1, -1, 0}, Vector3::up), (Vector3{1, 1, 0}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 30, 40}, 5.0f), {0, 3, 4}));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 3, 4}, 10.0f), (Vector3{0, 3, 4}));
    // A negative limit gives zero; scaling by it would flip the vector.
    EXPECT_EQ(Vector3::ClampMagnitude({0, 3, 4}, -1.0f), Vector3::zero);
    EXPECT_EQ(Vector3::Min({1, 5, 3}, {4, 2, 6}), (Vector3{1, 2, 3}));
    EXPECT_EQ(Vector3::Max({1, 5, 3}, {4, 2, 6}), (Vector3{4, 5, 6}));
}

TEST(Vector3, ConversionsPadWithZero) {
    static_assert(ToVector3(Vector2{1, 2}) == Vector3{1, 2, 0});
    static_assert(ToVector2(Vector3{1, 2, 3}) == Vector2{1, 2});
    // The default w of 0 makes a direction, which a matrix doesn't translate; pass 1 for a point.
    static_assert(ToVector4(Vector3{1, 2, 3}) == Vector4{1, 2, 3, 0});
    static_assert(ToVector4(Vector3{1, 2, 3}, 1.0f) == Vector4{1, 2, 3, 1});
    static_assert(ToVector3(Vector4{1, 2, 3, 4}) == Vector3{1, 2, 3});
}

}  // namespace
}  // namespace ff
