#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace ff {
namespace {

using test::PhysicsFixture;
using test::PhysProbe;

TEST(IgnoreCollision, BodiesPassThroughWhileIgnoredAndMeetAgainAfter) {
    PhysicsFixture f;
    BoxCollider* floor = f.Floor(0);
    auto* floorProbe = floor->gameObject().AddComponent<PhysProbe>();
    Rigidbody* ball = f.Ball("Ball", {0, 0.5f, 0});
    Collider& ballCollider = *ball->GetComponent<Collider>();
    f.Steps(100);  // at rest, asleep, the pair made long ago
    ASSERT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    Physics::IgnoreCollision(*floor, ballCollider);
    EXPECT_TRUE(f.physics().GetIgnoreCollision(ballCollider, *floor));
    ball->WakeUp();
    f.Steps(5);
    EXPECT_LT(ball->transform().position().y, 0.49f);  // sinking into the floor
    Physics::IgnoreCollision(*floor, ballCollider, false);
    f.Steps(100);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);  // pushed back out and resting
    // Two bodies head on pass through each other and say nothing.
    Rigidbody* a = f.Ball("A", {-3, 5, 0});
    Rigidbody* b = f.Ball("B", {3, 5, 0});
    auto* aProbe = a->gameObject().AddComponent<PhysProbe>();
    a->useGravity = b->useGravity = false;
    a->velocity = {5, 0, 0};
    b->velocity = {-5, 0, 0};
    Physics::IgnoreCollision(*a->GetComponent<Collider>(), *b->GetComponent<Collider>());
    f.Steps(60);
    EXPECT_GT(a->transform().position().x, 2.5f);
    EXPECT_LT(b->transform().position().x, -2.5f);
    EXPECT_TRUE(aProbe->events.empty());
    EXPECT_EQ(floorProbe->Count("CollisionEnter:Ball"), 2);  // once at the start, once after
}

// Two behaviours of one size, one deaf to physics: the allocator tends to put the second
// where the first was freed.
class QuietProbe : public Behaviour {
public:
    int count = 0;
    void Update() override { ++count; }
};
class EarProbe : public Behaviour {
public:
    int count = 0;
    void OnTriggerEnter(Collider& /*other*/) override { ++count; }
};

TEST(Triggers, AListenerAddedInPlaceOfAFreedBehaviourHearsTheEntry) {
    PhysicsFixture f;
    BoxCollider* zone = f.Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* quiet = zone->gameObject().AddComponent<QuietProbe>();
    f.Ball("Ball", {0, 0, 0}, 0.25f)->useGravity = false;
    f.Steps(2);  // the pair touches with nobody listening
    Destroy(quiet);
    f.Steps(1);  // freed at the end of this frame
    auto* ear = zone->gameObject().AddComponent<EarProbe>();
    f.Steps(2);
    EXPECT_EQ(ear->count, 1);
}

// Sweeps up what is tagged "Trash": switches off each collider that enters, so the same piece
// never counts twice.
class SweepProbe : public Behaviour {
public:
    int swept = 0;
    bool offAfterTwo = false;
    void OnTriggerEnter(Collider& other) override {
        if (!other.CompareTag("Trash")) return;
        other.SetEnabled(false);
        ++swept;
        if (offAfterTwo && swept == 2) GetComponent<Collider>()->SetEnabled(false);
    }
    void OnTriggerExit(Collider& /*other*/) override { ADD_FAILURE() << "no exit after switching off"; }
};

TEST(Triggers, ASweeperSwitchingOffWhatEntersCountsEachPieceOnce) {
    for (bool offAfterTwo : {false, true}) {
        PhysicsFixture f;
        BoxCollider* broom = f.Box("Broom", {0, 5, 0}, {3, 1, 3}, true);
        broom->gameObject().AddComponent<Rigidbody>()->isKinematic = true;
        auto* sweeper = broom->gameObject().AddComponent<SweepProbe>();
        sweeper->offAfterTwo = offAfterTwo;
        std::vector<PhysProbe*> trash;
        for (int i = 0; i < 4; ++i) {
            BoxCollider* piece = f.Box("Trash" + std::to_string(i),
                                       {static_cast<float>(i) * 0.5f - 0.75f, 0, 0}, {0.3f, 0.3f, 0.3f});
            piece->gameObject().SetTag("Trash");
            trash.push_back(piece->gameObject().AddComponent<PhysProbe>());
        }
        f.Steps(2);
        broom->GetComponent<Rigidbody>()->MovePosition({0, 0, 0});  // all four at once
        f.Steps(3);
        EXPECT_EQ(sweeper->swept, offAfterTwo ? 2 : 4) << offAfterTwo;
        int heard = 0;
        for (PhysProbe* p : trash)
            heard += p->Count("TriggerEnter:Broom");
        // The pieces hear the entry until they or the broom are switched off.
        EXPECT_LE(heard, 4) << offAfterTwo;
        EXPECT_EQ(f.w.log().Count(LogLevel::Error), 0u) << f.w.errors();
        // A piece switched back on while still inside enters again.
        trash[0]->GetComponent<Collider>()->SetEnabled(true);
        broom->SetEnabled(true);
        f.Steps(2);
        EXPECT_EQ(sweeper->swept, 5) << offAfterTwo;
    }
}

// Switches its own collider off and on, and its body too, from inside its callbacks.
class FlickerProbe : public Behaviour {
public:
    int enters = 0;
    void OnTriggerEnter(Collider& /*other*/) override {
        ++enters;
        auto* c = GetComponent<Collider>();
        c->SetEnabled(false);
        c->SetEnabled(true);
        if (auto* rb = GetComponent<Rigidbody>()) {
            rb->SetEnabled(false);
            rb->SetEnabled(true);
        }
    }
    void OnCollisionEnter(const Collision& c) override {
        ++enters;
        if (c.rigidbody != nullptr) {
            c.rigidbody->isKinematic = !c.rigidbody->isKinematic;
            c.rigidbody->MovePosition(c.rigidbody->position() + Vector3{0, 0.1f, 0});
        }
        if (auto* box = dynamic_cast<BoxCollider*>(c.collider)) box->SetSize(box->size * 2);
        (void)Physics::RaycastAll({-10, 0.2f, 0}, {1, 0, 0});
        gameObject().AddComponent<HingeJoint>()->connectedBody = c.rigidbody;
        if (auto* own = GetComponent<Collider>(); own != nullptr && own->enabled()) {
            Physics::IgnoreCollision(*own, *c.collider);  // drops the pair's contacts mid-dispatch
            if (enters % 2 == 0) Physics::IgnoreCollision(*own, *c.collider, false);
        }
    }
};

TEST(Events, CallbacksThatRebuildTheirOwnSidesAreSafe) {
    PhysicsFixture f;
    f.Floor(0);
    BoxCollider* zone = f.Box("Zone", {0, 1, 0}, {4, 2, 4}, true);
    auto* zoneProbe = zone->gameObject().AddComponent<FlickerProbe>();
    std::vector<FlickerProbe*> balls;
    for (int i = 0; i < 3; ++i) {
        Rigidbody* rb = f.Ball("Ball" + std::to_string(i), {static_cast<float>(i) - 1, 0.6f, 0}, 0.3f);
        balls.push_back(rb->gameObject().AddComponent<FlickerProbe>());
    }
    BoxCollider* crate = f.Box("Crate", {0, 0.5f, 1.2f}, {0.5f, 0.5f, 0.5f});
    crate->gameObject().AddComponent<Rigidbody>();
    f.Steps(50);
    EXPECT_GE(zoneProbe->enters, 3);
    for (FlickerProbe* b : balls)
        EXPECT_GE(b->enters, 1);
    for (Rigidbody* rb : f.world().FindObjectsOfType<Rigidbody>()) {
        const Vector3 p = rb->transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << rb->DebugName();
    }
    EXPECT_EQ(f.w.log().Count(LogLevel::Error), 0u) << f.w.errors();
}

TEST(HingeJoint, ConnectedBodiesThatGoMidUseLeaveTheHingeHeldToTheWorld) {
    PhysicsFixture f;
    BoxCollider* a = f.Box("A", {0.5f, 0, 0}, {1, 0.2f, 0.2f});
    auto* rbA = a->gameObject().AddComponent<Rigidbody>();
    auto* hinge = a->gameObject().AddComponent<HingeJoint>();
    hinge->anchor = {-0.5f, 0, 0};
    hinge->axis = {0, 0, 1};
    BoxCollider* b = f.Box("B", {-0.5f, 0, 0}, {1, 0.2f, 0.2f});
    auto* rbB = b->gameObject().AddComponent<Rigidbody>();
    rbB->isKinematic = true;
    hinge->connectedBody = rbB;
    f.Steps(20);
    b->gameObject().SetActive(false);  // the other body leaves: held to the world from here
    f.Steps(20);
    b->gameObject().SetActive(true);
    f.Steps(20);
    rbB->SetEnabled(false);
    f.Steps(5);
    hinge->connectedBody = nullptr;
    f.Steps(5);
    hinge->connectedBody = rbB;
    rbB->SetEnabled(true);
    f.Steps(5);
    Destroy(&b->gameObject());
    f.Steps(20);
    EXPECT_FALSE(hinge->connectedBody);
    rbA->SetEnabled(false);  // its own body: the hinge holds nothing, then again
    f.Steps(5);
    rbA->SetEnabled(true);
    f.Steps(1);
    // Held where it was when the hinge was made again.
    const Vector3 pivot = a->transform().TransformPoint({-0.5f, 0, 0});
    f.Steps(50);
    EXPECT_LT((a->transform().TransformPoint({-0.5f, 0, 0}) - pivot).magnitude(), 0.05f);
    EXPECT_NEAR((a->transform().position() - pivot).magnitude(), 0.5f, 0.05f);
    EXPECT_EQ(f.w.log().Count(LogLevel::Error), 0u) << f.w.errors();
    EXPECT_EQ(f.w.log().Count(LogLevel::Warning), 0u) << f.w.errors();
}

// What physics answered to hooks run by a world's teardown; it outlives the world.
struct TeardownLog {
    std::vector<std::string> hooksDone;  // hooks that ran to their end
    std::set<std::string> off;           // objects switched off so far
    std::vector<std::string> stale;      // answers naming one of them
};

// Casts rays, adds colliders and moves a controller from OnDisable and OnDestroy while the
// world is torn down around it.
class TeardownProbe : public Behaviour {
public:
    GameObject* other = nullptr;
    TeardownLog* log = nullptr;
    void Poke(const char* hook) {
        std::vector<std::string> answers;
        RaycastHit hit;
        if (Physics::Raycast({0, 10, 0}, Vector3::down, hit)) answers.push_back(hit.gameObject()->name());
        for (Collider* c : Physics::OverlapSphere({0, 0, 0}, 5))
            answers.push_back(c->gameObject().name());
        if (auto* cc = GetComponent<CharacterController>()) cc->Move({1, -1, 0});
        if (other != nullptr) other->AddComponent<SphereCollider>();
        for (const std::string& name : answers)
            if (log->off.contains(name)) log->stale.push_back(std::string(hook) + " heard " + name);
        log->hooksDone.emplace_back(hook);
    }
    void OnDisable() override { Poke("OnDisable"); }
    void OnDestroy() override { Poke("OnDestroy"); }
};

class OffProbe : public Behaviour {
public:
    TeardownLog* log = nullptr;
    void OnDisable() override { log->off.insert(gameObject().name()); }
};

// The teardown switches everything off while the probe still asks physics: its hooks run to
// their end, and no answer names an object already switched off, whichever order the
// teardown takes.
TEST(PhysicsWorld, TeardownWithEverythingInFlight) {
    TeardownLog log;
    auto f = std::make_unique<PhysicsFixture>();
    GameObject* floor = &f->Floor(0)->gameObject();
    GameObject* walker = f->Object("Walker", {0, 1.1f, 0});
    walker->AddComponent<CharacterController>();
    auto* probe = walker->AddComponent<TeardownProbe>();
    probe->log = &log;
    Rigidbody* ball = f->Ball("Ball", {0, 3, 0});
    probe->other = &ball->gameObject();
    Rigidbody* link = f->Ball("Link", {2, 3, 0});
    link->gameObject().AddComponent<HingeJoint>()->connectedBody = ball;
    f->Steps(5);
    GameObject* pending = &f->Box("Pending", {0, 2, 0}, {1, 1, 1})->gameObject();  // not yet in the world
    for (GameObject* go : {floor, &ball->gameObject(), &link->gameObject(), pending})
        go->AddComponent<OffProbe>()->log = &log;
    ball->AddForce({0, 100, 0});
    Destroy(&link->gameObject(), 0.5);
    f.reset();
    EXPECT_EQ(log.hooksDone, (std::vector<std::string>{"OnDisable", "OnDestroy"}));
    EXPECT_EQ(log.off.size(), 4u);
    EXPECT_TRUE(log.stale.empty()) << log.stale.front();
}

// Two worlds side by side: each steps its own bodies, and the facade in a callback speaks to
// the world that is stepping.
class RayOnHitProbe : public Behaviour {
public:
    std::string below;
    void OnCollisionEnter(const Collision& /*c*/) override {
        RaycastHit hit;
        if (Physics::Raycast(transform().position(), Vector3::down, hit, 5)) below = hit.collider->name();
    }
};

TEST(PhysicsWorld, TwoWorldsKeepTheirOwnBodies) {
    PhysicsFixture a;
    PhysicsFixture b;
    a.Floor(0, "FloorA");
    b.Floor(-5, "FloorB");
    Rigidbody* ballA = a.Ball("Ball", {0, 1, 0});
    Rigidbody* ballB = b.Ball("Ball", {0, 1, 0});
    auto* probeA = ballA->gameObject().AddComponent<RayOnHitProbe>();
    auto* probeB = ballB->gameObject().AddComponent<RayOnHitProbe>();
    for (int i = 0; i < 100; ++i) {
        a.Steps(1);
        b.Steps(1);
    }
    EXPECT_NEAR(ballA->transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(ballB->transform().position().y, -4.5f, 0.03f);
    EXPECT_EQ(probeA->below, "FloorA");
    EXPECT_EQ(probeB->below, "FloorB");
    // Parts of the other world handed to this one are refused, not read as this world's own.
    for (int i = 0; i < 6; ++i)
        b.Box("Extra" + std::to_string(i), {10.0f + static_cast<float>(i), 0, 0}, {1, 1, 1});
    Rigidbody* farBall = b.Ball("FarBall", {20, 1, 0});
    b.Steps(1);
    a.physics().IgnoreCollision(*a.w.Find("FloorA")->GetComponent<Collider>(),
                                *farBall->GetComponent<Collider>());
    a.physics().IgnoreCollision(*a.w.Find("FloorA")->GetComponent<Collider>(),
                                *ballB->GetComponent<Collider>());
    EXPECT_EQ(a.w.log().Count(std::string_view("of this world")), 2u) << a.w.errors();
    Rigidbody* link = a.Ball("Link", {0, 3, 0});
    link->gameObject().AddComponent<HingeJoint>()->connectedBody = farBall;
    a.Steps(50);
    EXPECT_NEAR(ballA->transform().position().y, 0.5f, 0.03f);  // still on its floor
    EXPECT_NEAR(link->transform().position().y, 3, 0.05f);      // held to its own world
}

// Set-ups a scene can hold that make little sense: each runs, casts and tears down cleanly.
TEST(PhysicsScene, OddSetUpsRunWithoutHarm) {
    HeadlessWorld w;
    w.AddScene("PhysOdd", R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [40, 1, 40]}}]},
        {"name": "ControllerWithBody", "position": [0, 1.1, 0], "components": [
            {"type": "CharacterController"}, {"type": "Rigidbody", "fields": {"useGravity": false}}]},
        {"name": "Outer", "position": [3, 2, 0], "components": [{"type": "Rigidbody"}, {"type": "SphereCollider"}],
         "children": [{"name": "Inner", "position": [3, 3, 0], "components": [
            {"type": "Rigidbody"}, {"type": "BoxCollider"},
            {"type": "HingeJoint", "fields": {"connectedBody": "/Outer/Inner"}}]}]},
        {"name": "Mirrored", "position": [-3, 2, 0], "scale": [-1, 0, -2], "components": [
            {"type": "CapsuleCollider", "fields": {"direction": 7, "height": -1}}, {"type": "Rigidbody", "fields": {"mass": 0}}]},
        {"name": "TriggerController", "position": [6, 1.1, 0], "components": [
            {"type": "CharacterController", "fields": {"isTrigger": true, "center": [0, 1e30, 0]}}]}
    ]})");
    ASSERT_TRUE(w.Load("PhysOdd")) << w.errors();
    for (int i = 0; i < 100; ++i) {
        w.Find("ControllerWithBody")->GetComponent<CharacterController>()->Move({0.05f, -0.05f, 0});
        w.Find("TriggerController")->GetComponent<CharacterController>()->Move({0, -0.05f, 0.05f});
        w.Step(0.02);
        (void)Physics::RaycastAll({-20, 1, 0}, {1, 0, 0}, 100, Layers::kEverything,
                                  QueryTriggerInteraction::Collide);
        (void)Physics::OverlapSphere({0, 1, 0}, 10);
    }
    for (const char* name : {"ControllerWithBody", "Outer", "Inner", "Mirrored"}) {
        const Vector3 p = w.Find(name)->transform().position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << name;
    }
    EXPECT_EQ(w.log().Count(LogLevel::Error), 0u) << w.errors();
    EXPECT_TRUE(w.log().Contains("mass 0 is not positive; using 1e-07")) << w.errors();
    EXPECT_TRUE(
        w.log().Contains("height -1 is not a size between 0.001 and 100000, using 0.001; direction 7"))
        << w.errors();
}

}  // namespace
}  // namespace ff
