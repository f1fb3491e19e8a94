#include <gtest/gtest.h>

#include "CoreTestSupport.h"

namespace ff {
namespace {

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

    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.forward(), Vector3::right);
    ExpectNear(child.lossyScale(), {2, 2, 2});
    child.SetPosition({10, 0, -4});
    ExpectNear(child.localPosition(), {2, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.position()), child.localPosition());

    child.LookAt(Vector3{10, 0, 10});  // from (10,0,-4) towards +z
    ExpectNear(child.forward(), Vector3::forward);
    EXPECT_NEAR(child.localEulerAngles().y, 270, 1e-3);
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
    ExpectNear(t.forward(), Vector3::back);
    t.RotateAround(Vector3::zero, Vector3::up, 180);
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
    EXPECT_EQ(root.Find("B")->GetSiblingIndex(), 2);
    w.world.CreateGameObject("Leaf", root.Find("B"));
    EXPECT_EQ(root.Find("B/Leaf")->gameObject().path(), "/Root/B/Leaf");
    EXPECT_EQ(root.Find("B/Nope"), nullptr);
    EXPECT_EQ(root.Find(""), nullptr);
}

}  // namespace
}  // namespace ff
