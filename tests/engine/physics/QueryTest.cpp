#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace ff {
namespace {

using test::PhysicsFixture;

// Along +x from the origin: a trigger at 3, a wall on Default at 5, a wall on "Water" at 10,
// a wall on "Ignore Raycast" at 15; each 1 unit thick.
struct Range : PhysicsFixture {
    BoxCollider* trigger = Box("Trigger", {3, 0, 0}, {1, 4, 4}, true);
    BoxCollider* wall = Box("Wall", {5, 0, 0}, {1, 4, 4});
    BoxCollider* water = Box("Water", {10, 0, 0}, {1, 4, 4});
    BoxCollider* hidden = Box("Hidden", {15, 0, 0}, {1, 4, 4});
    Range() {
        water->gameObject().SetLayer(Layers::NameToLayer("Water"));
        hidden->gameObject().SetLayer(Layers::NameToLayer("Ignore Raycast"));
    }
};

TEST(Raycast, RespectsLayerMaskLengthAndTriggers) {
    struct Case {
        const char* what;
        float maxDistance;
        int mask;
        QueryTriggerInteraction triggers;
        const char* expected;  // nullptr: no hit
        float distance;
    };
    const int water = Layers::GetMask({"Water"});
    const Case cases[] = {
        {"defaults", Physics::kInfinity, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal,
         "Wall", 4.5f},
        {"too short", 4.4f, Layers::kEverything, QueryTriggerInteraction::Ignore, nullptr, 0},
        {"just long enough", 4.6f, Layers::kEverything, QueryTriggerInteraction::Ignore, "Wall", 4.5f},
        {"water only", 100, water, QueryTriggerInteraction::Ignore, "Water", 9.5f},
        {"water only, short", 9, water, QueryTriggerInteraction::Ignore, nullptr, 0},
        {"default only", 100, Layers::GetMask({"Default"}), QueryTriggerInteraction::Ignore, "Wall", 4.5f},
        {"no layers", 100, 0, QueryTriggerInteraction::Collide, nullptr, 0},
        {"with triggers", 100, Layers::kEverything, QueryTriggerInteraction::Collide, "Trigger", 2.5f},
        {"ignore raycast layer", 100, Layers::MaskOf(2), QueryTriggerInteraction::Ignore, "Hidden", 14.5f},
        {"negative length", -1, Layers::kEverything, QueryTriggerInteraction::Collide, nullptr, 0},
    };
    Range f;
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, c.maxDistance, c.mask, c.triggers);
        EXPECT_EQ(found, c.expected != nullptr) << c.what;
        if (!found || c.expected == nullptr) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        EXPECT_NEAR(hit.point.x, c.distance, 1e-3f) << c.what;
        EXPECT_NEAR(hit.normal.x, -1, 1e-3f) << c.what;
        EXPECT_EQ(hit.transform(), &hit.collider->transform()) << c.what;
        EXPECT_EQ(hit.gameObject(), &hit.collider->gameObject()) << c.what;
    }
    // The overload without a hit, and a ray.
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {2, 0, 0}), 5.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}));
}

TEST(Raycast, AllHitsSortedNearestFirst) {
    Range f;
    std::vector<RaycastHit> hits = Physics::RaycastAll({20, 0, 0}, {-1, 0, 0}, 100, Layers::kEverything,
                                                       QueryTriggerInteraction::Collide);
    std::vector<std::string> names;
    for (const RaycastHit& h : hits)
        names.push_back(h.collider->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Hidden", "Water", "Wall", "Trigger"}));
    for (std::size_t i = 1; i < hits.size(); ++i)
        EXPECT_LT(hits[i - 1].distance, hits[i].distance);
    EXPECT_EQ(Physics::RaycastAll({20, 0, 0}, {-1, 0, 0}).size(), 2u);  // no trigger, no "Ignore Raycast"
}

TEST(Raycast, BadRaysFindNothingAndOriginsInsideSkipTheirShape) {
    Range f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {1, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, nan));
    // From inside the wall the ray leaves it unseen and meets the next one.
    ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, f.water);
    EXPECT_EQ(f.w.log().Count(LogLevel::Error), 0u);
}

TEST(Raycast, FindsTheRightColliderOfABodyAndItsRigidbody) {
    PhysicsFixture f;
    GameObject* root = f.Object("Root", {0, 0, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    GameObject* head = f.Object("Head", {0, 2, 0}, &root->transform());
    head->AddComponent<SphereCollider>()->radius = 0.5f;
    GameObject* body = f.Object("Body", {0, 0, 0}, &root->transform());
    body->AddComponent<CapsuleCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 2, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Head");
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Body");
    // The body moves and the shapes with it, from the next step.
    root->transform().SetPosition({0, 10, 0});
    f.Steps(1);
    ASSERT_TRUE(Physics::Raycast({-5, 12, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Head");
}

TEST(OverlapSphere, FindsWhatTouchesTheSphereWithMaskAndTriggers) {
    Range f;
    f.Sphere("Ball", {0, 0, 0}, 0.5f);
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found)
            out.push_back(c->gameObject().name());
        return out;
    };
    EXPECT_EQ(names(Physics::OverlapSphere({4, 0, 0}, 1.0f)), (std::vector<std::string>{"Wall"}));
    EXPECT_EQ(
        names(Physics::OverlapSphere({4, 0, 0}, 1.0f, Layers::kEverything, QueryTriggerInteraction::Collide)),
        (std::vector<std::string>{"Trigger", "Wall"}));
    EXPECT_EQ(names(Physics::OverlapSphere({1, 0, 0}, 0.6f)), (std::vector<std::string>{"Ball"}));
    EXPECT_TRUE(Physics::OverlapSphere({4, 0, 0}, 1.0f, Layers::GetMask({"Water"})).empty());
    EXPECT_TRUE(Physics::OverlapSphere({0, 30, 0}, 1.0f).empty());
}

// The prop's box switched off for a shape of another kind, in the world for a few steps.
template <class T>
T* Swapped(PhysicsFixture& f, Collider& box) {
    box.SetEnabled(false);
    auto* shape = box.gameObject().AddComponent<T>();
    f.Steps(3);
    return shape;
}

// A static collider's settings written once it is in the world, through a setter or as data
// (the type catalogue writing fields over it), are what the world uses at the next step, also
// after steps in which nothing changed.
TEST(Queries, StaticShapesChangedAfterPlacingAreSeenAtTheNextStep) {
    struct Case {
        const char* what;
        std::function<void(PhysicsFixture&, Collider&)> change;
        float distance;  // of the hit along the ray after the change; < 0: none
    };
    // The ray runs along +x from x = -10 towards a static at the origin, its near face at -0.5.
    auto dataWrite = [](PhysicsFixture& f, Collider& target) {
        GameObject* source = f.Object("Source", {0, 50, 0});
        source->SetActive(false);
        auto* box = source->AddComponent<BoxCollider>();
        box->size = {4, 1, 1};
        box->center = {-1, 0, 0};
        TypeOf<BoxCollider>().CopyFields(&target, box, nullptr);
    };
    const std::vector<Case> cases{
        {"box size",
         [](PhysicsFixture&, Collider& c) {
             static_cast<BoxCollider&>(c).SetSize({4, 1, 1});
         },
         8},
        {"centre",
         [](PhysicsFixture&, Collider& c) {
             c.SetCenter({-1, 0, 0});
         },
         8.5f},
        {"trigger", [](PhysicsFixture&, Collider& c) { c.SetTrigger(true); }, -1},
        {"box as data", dataWrite, 7},
        {"sphere radius", [](PhysicsFixture& f, Collider& c) { Swapped<SphereCollider>(f, c)->SetRadius(2); },
         8},
        {"capsule height and direction",
         [](PhysicsFixture& f, Collider& c) {
             auto* cap = Swapped<CapsuleCollider>(f, c);
             cap->SetHeight(6);
             cap->SetDirection(0);
         },
         7},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        PhysicsFixture f;
        BoxCollider* prop = f.Box("Prop", {0, 0, 0}, {1, 1, 1});
        f.Steps(3);
        k.change(f, *prop);
        f.Steps(1);
        RaycastHit hit;
        const bool found = Physics::Raycast({-10, 0, 0}, {1, 0, 0}, hit);
        EXPECT_EQ(found, k.distance >= 0);
        if (found && k.distance >= 0) {
            EXPECT_NEAR(hit.distance, k.distance, 0.05f);
        }
    }
}

}  // namespace
}  // namespace ff
