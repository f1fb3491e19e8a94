/*
 * Checks the pose arithmetic of transforms, the counter that tells whether a world pose has moved,
 * and the order and lookup of children. Expected values are worked out by hand from quarter and
 * half turns, so they are whole numbers, and they are compared within a small tolerance.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"

namespace ff {
namespace {

// Rotations leave small rounding errors, so exact equality would fail on correct results.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(Transform, WorldPoseThroughARotatedScaledParent) {
    test::CoreWorld w;
    Transform& parent = w.world.CreateGameObject("P")->transform();
    parent.SetPosition({10, 0, 0});
    parent.SetEulerAngles({0, 90, 0});  // its forward is world +x
    parent.SetLocalScale({2, 2, 2});
    Transform& child = w.world.CreateGameObject("C", &parent)->transform();
    child.SetLocalPosition({0, 0, 1});

    // The local (0,0,1) is doubled to (0,0,2), turned to (2,0,0) and moved by 10, which gives x =
    // 12.
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.forward(), Vector3::right);
    ExpectNear(child.lossyScale(), {2, 2, 2});
    child.SetPosition({10, 0, -4});
    // The way back: the offset from the parent is (0,0,-4), the inverse turn makes it (4,0,0) and
    // half of that is 2.
    ExpectNear(child.localPosition(), {2, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.position()), child.localPosition());

    child.LookAt(Vector3{10, 0, 10});  // from (10,0,-4) towards +z
    ExpectNear(child.forward(), Vector3::forward);
    // The world yaw is 0 under a parent turned by 90, so the local yaw is -90, read as 270.
    EXPECT_NEAR(child.localEulerAngles().y, 270, 1e-3);
}

// Whatever moves an object's world pose counts as its change; reading counts nothing.
TEST(Transform, ChangeCountSeesLocalChangesParentChangesAndReparenting) {
    test::CoreWorld w;
    Transform& parent = w.world.CreateGameObject("P")->transform();
    Transform& child = w.world.CreateGameObject("C", &parent)->transform();
    Transform& other = w.world.CreateGameObject("O")->transform();
    // A snapshot in the order parent, child, other. The checks ask only whether a count differs,
    // not by how much.
    auto counts = [&] { return std::vector<uint32_t>{parent.changeCount(), child.changeCount(), other.changeCount()}; };
    std::vector<uint32_t> before = counts();
    (void)child.position();
    (void)child.lossyScale();
    EXPECT_EQ(counts(), before);
    parent.SetLocalScale({2, 2, 2});
    EXPECT_NE(child.changeCount(), before[1]);
    EXPECT_EQ(other.changeCount(), before[2]);
    before = counts();
    child.Rotate({0, 30, 0});
    // A change goes down to the children but never up to the parent.
    EXPECT_EQ(parent.changeCount(), before[0]);
    EXPECT_NE(child.changeCount(), before[1]);
    before = counts();
    child.SetParent(&other, false);
    EXPECT_NE(child.changeCount(), before[1]);
    before = counts();
    other.SetPosition({1, 0, 0});
    parent.SetPosition({1, 0, 0});  // no longer its parent
    EXPECT_NE(child.changeCount(), before[1]);
    // Taken anew because both objects have just moved. The parent is then changed alone, which
    // shows that the old link no longer counts.
    const uint32_t afterOther = child.changeCount();
    parent.SetLocalRotation(Quaternion::Euler({0, 90, 0}));
    EXPECT_EQ(child.changeCount(), afterOther);
}

TEST(Transform, TranslateAndRotateInBothSpaces) {
    test::CoreWorld w;
    Transform& t = w.world.CreateGameObject("T")->transform();
    t.Rotate({0, 90, 0});
    t.Translate({0, 0, 1});  // own forward: world +x
    ExpectNear(t.position(), {1, 0, 0});
    t.Translate({0, 0, 1}, Space::World);
    ExpectNear(t.position(), {1, 0, 1});
    t.Rotate(Vector3::up, 90, Space::World);
    // Two quarter turns about the y axis take forward from +z by way of +x to -z.
    ExpectNear(t.forward(), Vector3::back);
    t.RotateAround(Vector3::zero, Vector3::up, 180);
    // Half a turn about the origin flips the signs of x and z: (1,0,1) becomes (-1,0,-1).
    ExpectNear(t.position(), {-1, 0, -1});
}

TEST(Transform, ChildOrderFindAndSiblingIndex) {
    test::CoreWorld w;
    Transform& root = w.world.CreateGameObject("Root")->transform();
    for (const char* n : {"A", "B", "C"})
        w.world.CreateGameObject(n, &root);
    Transform* c = root.Find("C");
    ASSERT_NE(c, nullptr);
    c->SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0)->gameObject().name(), "C");
    // The order is now C, A, B, so B has moved from index 1 to 2.
    EXPECT_EQ(root.Find("B")->GetSiblingIndex(), 2);
    w.world.CreateGameObject("Leaf", root.Find("B"));
    // A slash goes down one level from the transform that is asked, while path() is written from
    // the root.
    EXPECT_EQ(root.Find("B/Leaf")->gameObject().path(), "/Root/B/Leaf");
    EXPECT_EQ(root.Find("B/Nope"), nullptr);
    // An empty path finds nothing. It does not stand for the transform itself.
    EXPECT_EQ(root.Find(""), nullptr);
}

}  // namespace
}  // namespace ff
