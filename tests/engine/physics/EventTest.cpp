/*
 * Puts bodies into trigger zones or drops them onto solids, runs the world for a set number of
 * steps, then checks which enter, stay and exit callbacks arrived, on which side and in what
 * order. Probe components record events as text such as "TriggerEnter:Ball", where the name is the
 * other object's, so a test can compare a whole list or a count. Some tests use behaviours that
 * destroy, deactivate, create or cast rays from inside a callback, to check that the dispatch
 * carries on for the other pairs and logs no errors.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace ff {
namespace {

using test::PhysicsFixture;
using test::PhysProbe;

// Counts stays as well.
class StayProbe : public PhysProbe {
public:
    int stays = 0;
    // Kept as a bare count, apart from the recorded events, so a test can bound the number of
    // stays against the number of steps.
    void OnTriggerStay(Collider& /*other*/) override { ++stays; }
};

// A ball without gravity sent through a trigger zone.
struct ZoneFixture : PhysicsFixture {
    // Declaration order matters here: the two probes below are initialised through zone and ball,
    // so those must come first.
    BoxCollider* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    Rigidbody* ball = Ball("Ball", {-3, 0, 0}, 0.25f);
    PhysProbe* zoneProbe = zone->gameObject().AddComponent<PhysProbe>();
    PhysProbe* ballProbe = ball->gameObject().AddComponent<PhysProbe>();
    // Gravity goes off before the first step, so the ball moves only when a test sets its position
    // or velocity.
    ZoneFixture() { ball->useGravity = false; }
};

TEST(Triggers, EnteredOncePerEntryHoweverLongTheBodyStays) {
    ZoneFixture f;
    // The ball starts at x = -3, clear of the zone (-1..1), and is placed straight at its centre:
    // entry must be noticed without any motion through the zone's side.
    f.ball->transform().SetPosition({0, 0, 0});
    f.Steps(200);  // resting inside for four seconds (and falling asleep)
    EXPECT_EQ(f.zoneProbe->events, (std::vector<std::string>{"TriggerEnter:Ball"}));
    EXPECT_EQ(f.ballProbe->events, (std::vector<std::string>{"TriggerEnter:Zone"}));
    // The body may be asleep by now, so setting a velocity has to get it moving again. At 0.02 s a
    // step, 50 steps carry it about 5 units, well past x = 1.25 where ball and zone part.
    f.ball->velocity = {5, 0, 0};
    f.Steps(50);
    EXPECT_EQ(f.zoneProbe->events, (std::vector<std::string>{"TriggerEnter:Ball", "TriggerExit:Ball"}));
    // Back through it: a second entry and exit.
    f.ball->velocity = {-5, 0, 0};
    // Twice the steps of the way out: about 10 units back from x = 5, so the ball crosses the
    // whole zone and leaves by the other side.
    f.Steps(100);
    EXPECT_EQ(f.zoneProbe->Count("TriggerEnter:Ball"), 2);
    EXPECT_EQ(f.zoneProbe->Count("TriggerExit:Ball"), 2);
    EXPECT_EQ(f.ballProbe->Count("TriggerEnter:Zone"), 2);
}

TEST(Triggers, StayComesEachStepWhileInside) {
    PhysicsFixture f;
    BoxCollider* zone = f.Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* probe = zone->gameObject().AddComponent<StayProbe>();
    Rigidbody* ball = f.Ball("Ball", {0, 0, 0}, 0.25f);
    ball->useGravity = false;
    f.Steps(10);
    EXPECT_EQ(probe->Count("TriggerEnter:Ball"), 1);
    // Ten steps with one spent on the enter leave nine stays. The lower bound of 8 allows the
    // first contact to be seen one step later.
    EXPECT_GE(probe->stays, 8);
    EXPECT_LE(probe->stays, 9);
}

TEST(Triggers, PairsWithoutABodyOrControllerSendNothing) {
    PhysicsFixture f;
    // On x, A covers -1..1, B -0.5..1.5 and Solid -1.5..0.5, so all three overlap each other.
    // Silence therefore comes from the lack of a body, not from a gap.
    BoxCollider* a = f.Box("A", {0, 0, 0}, {2, 2, 2}, true);
    BoxCollider* b = f.Box("B", {0.5f, 0, 0}, {2, 2, 2}, true);
    BoxCollider* solid = f.Box("Solid", {-0.5f, 0, 0}, {2, 2, 2});
    auto* pa = a->gameObject().AddComponent<PhysProbe>();
    auto* pb = b->gameObject().AddComponent<PhysProbe>();
    auto* ps = solid->gameObject().AddComponent<PhysProbe>();
    f.Steps(5);
    // At -0.2 the box still overlaps both others, so the move alone must not produce events.
    b->transform().SetPosition({-0.2f, 0, 0});  // moved by code: still static
    f.Steps(5);
    EXPECT_TRUE(pa->events.empty());
    EXPECT_TRUE(pb->events.empty());
    EXPECT_TRUE(ps->events.empty());
    // A kinematic body makes the same overlap count.
    auto* rb = b->gameObject().AddComponent<Rigidbody>();
    // Kinematic keeps the box where it is, so the overlaps are the same as before and the body is
    // the one thing that changed.
    rb->isKinematic = true;
    f.Steps(2);
    EXPECT_EQ(pb->Count("TriggerEnter:A"), 1);
    EXPECT_EQ(pb->Count("TriggerEnter:Solid"), 1);
    EXPECT_EQ(ps->Count("TriggerEnter:B"), 1);
}

TEST(Triggers, SwitchedOffInsideSendsNoExitAndNoStaleEvents) {
    ZoneFixture f;
    f.ball->transform().SetPosition({0, 0, 0});
    f.Steps(3);
    ASSERT_EQ(f.zoneProbe->Count("TriggerEnter:Ball"), 1);
    auto* ballCollider = f.ball->GetComponent<SphereCollider>();
    // Disabling the collider ends the overlap without an exit, unlike moving away. The list must
    // still hold just the first entry.
    ballCollider->SetEnabled(false);
    f.Steps(5);
    EXPECT_EQ(f.zoneProbe->events, (std::vector<std::string>{"TriggerEnter:Ball"}));
    ballCollider->SetEnabled(true);  // back on while inside: a new entry
    f.Steps(3);
    EXPECT_EQ(f.zoneProbe->Count("TriggerEnter:Ball"), 2);
    // Deactivating and then destroying the object while it is inside must be as silent as
    // disabling its collider: the counts below stay at two entries and no exits.
    f.ball->gameObject().SetActive(false);
    f.Steps(3);
    Destroy(&f.ball->gameObject());
    f.Steps(3);
    EXPECT_EQ(f.zoneProbe->Count("TriggerExit:Ball"), 0);
    EXPECT_EQ(f.zoneProbe->Count("TriggerEnter:Ball"), 2);
}

TEST(Triggers, FlippingTheTriggerFlagWhileTouchingEndsOneKindAndStartsTheOther) {
    PhysicsFixture f;
    f.Floor(0);
    // The pad fills y = 0..1 above the floor. The ball sinks through it to the floor while it is a
    // trigger and belongs on top, at y = 1, once it is solid.
    BoxCollider* pad = f.Box("Pad", {0, 0.5f, 0}, {4, 1, 4}, true);
    auto* padProbe = pad->gameObject().AddComponent<PhysProbe>();
    Rigidbody* ball = f.Ball("Ball", {0, 0.5f, 0}, 0.25f);
    auto* ballProbe = ball->gameObject().AddComponent<PhysProbe>();
    f.Steps(20);  // resting on the floor inside the pad
    pad->SetTrigger(false);
    f.Steps(20);  // now a solid block: the ball is pushed out on top
    pad->SetTrigger(true);
    f.Steps(20);
    // The old kind of contact must end before the new kind begins. The last entry has no exit
    // because the ball is inside the pad when the run ends.
    const std::vector<std::string> expected{"TriggerEnter:Ball", "TriggerExit:Ball", "CollisionEnter:Ball",
                                            "CollisionExit:Ball", "TriggerEnter:Ball"};
    EXPECT_EQ(padProbe->events, expected);
    EXPECT_EQ(ballProbe->Count("TriggerEnter:Pad"), 2);
    EXPECT_EQ(ballProbe->Count("TriggerExit:Pad"), 1);
}

// Destroys or deactivates what enters it, and a neighbour, from inside the callback.
class Crusher : public Behaviour {
public:
    bool deactivate = false;
    GameObject* alsoDestroy = nullptr;
    int calls = 0;
    void OnTriggerEnter(Collider& other) override {
        ++calls;
        if (deactivate) {
            other.gameObject().SetActive(false);
        } else {
            Destroy(&other.gameObject());
        }
        // The pointer is never cleared, so each call destroys and deactivates the same object
        // again, and repeats must do no harm. The object is used after Destroy, so it has to
        // outlive that call; SetActive(false) is what takes it out of play at once.
        if (alsoDestroy != nullptr) {
            Destroy(alsoDestroy);
            alsoDestroy->SetActive(false);
        }
    }
};

TEST(Triggers, CallbacksThatDestroyOrDeactivateDoNotBreakTheDispatch) {
    for (bool deactivate : {false, true}) {
        PhysicsFixture f;
        BoxCollider* zone = f.Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
        auto* crusher = zone->gameObject().AddComponent<Crusher>();
        crusher->deactivate = deactivate;
        std::vector<Rigidbody*> balls;
        // Centres lie at x = -0.5, -0.2, 0.1 and 0.4, all well inside the zone (-2..2), so the
        // four entries fall due together and the first callback runs while the others are still
        // waiting.
        for (int i = 0; i < 4; ++i) {
            balls.push_back(
                f.Ball("B" + std::to_string(i), {0.3f * static_cast<float>(i) - 0.5f, 0, 0}, 0.2f));
            balls.back()->useGravity = false;
        }
        crusher->alsoDestroy = &balls[3]->gameObject();
        f.Steps(5);
        // B0 goes first and takes B3 with it; B1 and B2 still get theirs.
        EXPECT_EQ(crusher->calls, 3) << deactivate;
        EXPECT_EQ(f.w.log().Count(LogLevel::Error), 0u) << f.w.errors();
    }
}

// Makes many colliders and bodies from inside callbacks, and casts rays there: the world's
// tables grow under the dispatch.
class Spawner : public Behaviour {
public:
    int spawned = 0;
    void OnTriggerEnter(Collider& other) override {
        // Spawns are named "Spawn0" and up and land inside the zone themselves. Without this test
        // on the first letter their own entries would spawn again without end.
        if (other.gameObject().name()[0] != 'B') return;  // spawns make no spawns
        for (int i = 0; i < 50; ++i) {
            GameObject* go = world().CreateGameObject("Spawn" + std::to_string(spawned++));
            // Offsets run from 0 to 0.49 along z, which keeps the whole batch near the ball and
            // inside the zone.
            go->transform().SetPosition(other.transform().position() +
                                        Vector3{0, 0, 0.01f * static_cast<float>(i)});
            go->AddComponent<SphereCollider>()->radius = 0.1f;
            go->AddComponent<Rigidbody>()->useGravity = false;
        }
        (void)Physics::Raycast({-10, 0, 0}, {1, 0, 0});
    }
};

TEST(Triggers, CallbacksThatMakeCollidersAndCastRaysAreSafe) {
    PhysicsFixture f;
    BoxCollider* zone = f.Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* spawner = zone->gameObject().AddComponent<Spawner>();
    for (int i = 0; i < 3; ++i)
        f.Ball("B" + std::to_string(i), {static_cast<float>(i) - 1, 0, 0}, 0.2f)->useGravity = false;
    f.Steps(3);
    EXPECT_EQ(spawner->spawned, 150);
    // The 150 spawns (3 balls times 50) plus the 3 balls. The zone is a trigger and Ignore leaves
    // it out.
    EXPECT_EQ(
        f.physics().OverlapSphere({0, 0, 0}, 3, Layers::kEverything, QueryTriggerInteraction::Ignore).size(),
        153u);
    EXPECT_EQ(f.w.log().Count(LogLevel::Error), 0u) << f.w.errors();
}

TEST(Collisions, ABodyThatDestroysWhatItHitsAndItself) {
    class Kamikaze : public Behaviour {
    public:
        int hits = 0;
        void OnCollisionEnter(const Collision& c) override {
            ++hits;
            Destroy(c.gameObject());
            // The ball is deactivated, not destroyed, so the test can still read hits through its
            // pointer after the run.
            gameObject().SetActive(false);
        }
    };
    PhysicsFixture f;
    f.Floor(0);
    Rigidbody* ball = f.Ball("Ball", {0, 1, 0});
    auto* k = ball->gameObject().AddComponent<Kamikaze>();
    f.Steps(50);
    EXPECT_EQ(k->hits, 1);
    EXPECT_EQ(f.w.Find("Floor"), nullptr);
    EXPECT_EQ(f.w.log().Count(LogLevel::Error), 0u) << f.w.errors();
}

TEST(Triggers, ChildColliderReportsToItsObjectAndToTheBodyAbove) {
    PhysicsFixture f;
    f.Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* root = f.Object("Root", {0, 3, 0});
    root->AddComponent<Rigidbody>()->useGravity = false;
    auto* rootProbe = root->AddComponent<PhysProbe>();
    GameObject* arm = f.Object("Arm", {0, 3.5f, 0}, &root->transform());
    // The only collider under the body sits on the child; the root has none, so its probe can hear
    // of the zone only through its Rigidbody.
    arm->AddComponent<SphereCollider>()->radius = 0.2f;
    auto* armProbe = arm->AddComponent<PhysProbe>();
    f.Steps(2);
    EXPECT_TRUE(rootProbe->events.empty());
    // The arm rides 0.5 above the root, so this puts its sphere at y = 0, the middle of the zone.
    root->transform().SetPosition({0, -0.5f, 0});
    f.Steps(2);
    EXPECT_EQ(rootProbe->events, (std::vector<std::string>{"TriggerEnter:Zone"}));
    EXPECT_EQ(armProbe->events, (std::vector<std::string>{"TriggerEnter:Zone"}));
}

TEST(Collisions, EnterAndExitReachBothSidesWithContacts) {
    PhysicsFixture f;
    BoxCollider* floor = f.Floor(0);
    auto* floorProbe = floor->gameObject().AddComponent<PhysProbe>();
    Rigidbody* ball = f.Ball("Ball", {0, 1.5f, 0});
    auto* ballProbe = ball->gameObject().AddComponent<PhysProbe>();
    f.Steps(100);
    EXPECT_EQ(ballProbe->events, (std::vector<std::string>{"CollisionEnter:Floor"}));
    EXPECT_EQ(floorProbe->events, (std::vector<std::string>{"CollisionEnter:Ball"}));
    ASSERT_EQ(ballProbe->collisions.size(), 1u);
    const Collision& hit = ballProbe->collisions[0];
    EXPECT_EQ(hit.collider, floor);
    // The floor has no Rigidbody, so the ball's side sees null here while the floor's side sees
    // the ball's body.
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_GE(hit.contactCount(), 1);
    EXPECT_NEAR(hit.contacts[0].normal.y, 1, 1e-3f);  // from the floor towards the ball
    EXPECT_NEAR(hit.contacts[0].point.y, 0, 0.02f);
    EXPECT_GT(hit.relativeVelocity.y, 2.0f);  // the floor seen from a ball falling onto it
    const Collision& seen = floorProbe->collisions[0];
    EXPECT_EQ(seen.rigidbody, ball);
    // Each side gets the normal pointing towards itself, so the floor's is the ball's reversed.
    EXPECT_NEAR(seen.contacts[0].normal.y, -1, 1e-3f);
    // Lifted away: exit on both sides.
    ball->transform().SetPosition({0, 5, 0});
    f.Steps(1);
    EXPECT_EQ(ballProbe->Count("CollisionExit:Floor"), 1);
    EXPECT_EQ(floorProbe->Count("CollisionExit:Ball"), 1);
}

TEST(Collisions, DisabledBehavioursAreNotCalled) {
    PhysicsFixture f;
    f.Floor(0);
    Rigidbody* ball = f.Ball("Ball", {0, 1, 0});
    auto* probe = ball->gameObject().AddComponent<PhysProbe>();
    probe->SetEnabled(false);
    // The same drop gives a hit in the test with Kamikaze above, so an empty list means the
    // disabled probe was skipped, not that the ball missed.
    f.Steps(50);
    EXPECT_TRUE(probe->events.empty());
}

}  // namespace
}  // namespace ff
