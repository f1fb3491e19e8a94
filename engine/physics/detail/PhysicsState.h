#pragma once

// Private to the .cpp files of engine/physics: it brings in Bullet, which stays out of the
// module's public headers. It holds what is behind PhysicsWorld: the Bullet world and the
// records of colliders, bodies and joints, shared by the files of this folder, one concern each.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Hooks.h"
#include "engine/core/SlotList.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace ff {

class CharacterController;
class HingeJoint;
struct Collision;

namespace detail {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform Pose(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}
inline bool FinitePose(const Vector3& p, const Quaternion& q) {
    return IsFinite(p) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
           std::isfinite(q.w);
}
// Numbers and vectors as log lines show them.
inline std::string LogText(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
inline std::string LogText(const Vector3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

// Broadphase groups: static colliders never pair with each other.
inline constexpr int kGroupStatic = 1;
inline constexpr int kGroupBody = 2;
inline constexpr int kGroupController = 4;
inline constexpr int kGroupAll = -1;

// The most contact points one pair reports.
inline constexpr std::size_t kMaxPoints = 8;

// Contacts closer than this count as touching (Bullet keeps points a little apart too).
inline constexpr float kTouch = 0.005f;
// Rays and sweeps longer than this are cut: the broadphase does not like infinity.
inline constexpr float kFarthest = 1e5f;

// Where a collider lives in the Bullet world.
enum class Placement { None, Static, Child, BodyTrigger, Controller };

// Which side of a collision object's user data is meant.
inline constexpr int kObjCollider = 0;
inline constexpr int kObjBody = 1;

struct ShapeKey {
    int kind = -1;
    Vector3 extents;
    Vector3 center;
    Vector3 scale;
    int axis = 1;
    bool trigger = false;
    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

enum ShapeKind { kBox, kSphere, kCapsule, kController };

inline constexpr uint32_t kListenAny = kHookOnTriggerEnter | kHookOnTriggerExit | kHookOnTriggerStay |
                                       kHookOnCollisionEnter | kHookOnCollisionExit;

struct MoveHit {
    int slot = -1;
    uint32_t id = 0;
    Vector3 point;
    Vector3 normal;
};

struct ColliderRec {
    Collider* collider = nullptr;
    CharacterController* controller = nullptr;
    uint32_t id = 0;
    Placement placement = Placement::None;
    bool pending = false;
    int body = -1;
    ShapeKey key;
    std::unique_ptr<btConvexShape> shape;
    std::unique_ptr<btCollisionObject> object;
    Vector3 pos;  // last pose given to Bullet (collider frame: object pose plus centre)
    Quaternion rot;
    // The transform's change count when pos, rot and key.scale were worked out: while it
    // holds, neither the pose nor the scale needs working out again.
    uint32_t seen = 0;
    const Transform* transform = nullptr;
    // The collider's own shape settings as the key was built from them: while they and the
    // transform hold, the shape is what it was, and a step does not work the key out again.
    struct Settings {
        Vector3 size;  // a box's size; radius, height in x, y for the round kinds
        int direction = 0;
        Vector3 center;
        bool trigger = false;
        friend bool operator==(const Settings&, const Settings&) = default;
    } settings;
    std::vector<MoveHit> moveHits;  // controllers: what Move touched since the last step
    bool moved = false;
    bool offWorld = false;   // left out for a pose that is not finite
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    uint32_t id = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<int> children;  // collider slots in the compound, in child order
    std::vector<int> triggers;  // trigger collider slots moving with it
    bool dirty = true;
    bool inWorld = false;
    bool kinematic = false;
    float mass = 0;
    float badMass = 1;  // the bad mass last reported, so it is said once
    float dragDt = -1;
    float drag = -1;
    float angularDrag = -1;
    int factors = -1;
    int ccd = -1;
    Vector3 gravity{0, 1e30f, 0};
    Vector3 written;  // the pose written to the transform after the last step
    Quaternion writtenRot;
    uint32_t writtenChanges = 0;  // the transform's change count then: unchanged, the pose stands
    bool hasWritten = false;
    Vector3 lastVelocity;  // as read back after the last step
    Vector3 lastAngular;
    Vector3 preVelocity;      // before this step: the velocity at impact for contacts
    bool lostWarned = false;  // the solver lost it once: said once
};

struct JointRec {
    HingeJoint* joint = nullptr;
    uint32_t id = 0;
    std::unique_ptr<btHingeConstraint> constraint;
    int bodyA = -1, bodyB = -1;
    uint32_t idA = 0, idB = 0;
    float zero = 0;  // hinge angle when made
    bool warned = false;
    bool badNumbersWarned = false;
};

struct Touch {
    uint64_t key = 0;
    int a = -1, b = -1;  // collider slots, a with the smaller id
    uint32_t idA = 0, idB = 0;
    bool trigger = false;
    bool fromMove = false;
    uint32_t firstContact = 0, contactCount = 0;
};

struct RawContact {
    Vector3 point;
    Vector3 normal;  // from b towards a
    float separation = 0;
};

enum class EventKind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
struct Event {
    EventKind kind;
    Touch touch;
};

// What a controller's sweep met first.
struct SweepHit {
    bool hit = false;
    float distance = 0;
    int slot = -1;
    Vector3 normal;
    Vector3 point;
};

// How deep a controller's capsule sits in what it overlaps, and the way out.
struct Penetration {
    btVector3 push{0, 0, 0};
    float deepest = 0;
};

}  // namespace detail

// A member of PhysicsWorld, so it reaches the components' world-side state as the world does.
struct PhysicsWorld::Impl {
    using ColliderRec = detail::ColliderRec;
    using BodyRec = detail::BodyRec;
    using JointRec = detail::JointRec;
    using Touch = detail::Touch;
    using RawContact = detail::RawContact;
    using Event = detail::Event;

    // Pairs that need neither a response nor an event never reach the narrow phase.
    struct Filter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };

    // Ignored pairs are refused here rather than in the broadphase filter: the broadphase
    // makes a pair only when two boxes start to overlap, so a pair refused there would not
    // come back when the ignore is lifted while the two rest together.
    struct Dispatcher : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        const Impl* impl = nullptr;
        bool needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) override;
    };

    // PhysicsWorld.cpp
    explicit Impl(PhysicsWorld& world);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Bullet predicts every body's motion each step, asleep or not; a sleeping body has no
    // velocity, so its prediction is where it stands, and waking it predicts it afresh.
    struct Dynamics : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        void predictUnconstraintMotion(btScalar timeStep) override {
            for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
                btRigidBody* body = m_nonStaticRigidBodies[i];
                if (body->isStaticOrKinematicObject() || body->getActivationState() == ISLAND_SLEEPING) continue;
                body->applyDamping(timeStep);
                body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
            }
        }
    };
    Dynamics dynamics;
    Filter filter;

    SlotList<ColliderRec> colliders;
    SlotList<BodyRec> bodies;
    SlotList<JointRec> joints;
    std::vector<int> pending;
    // Per collider slot: the hooks its listeners override and the component-list count they
    // were worked out at. Kept apart from the records so the contact walk reads a small array.
    struct HookCache {
        uint32_t lists = 0;
        uint32_t hooks = 0;  // kHookKnown set once worked out
    };
    static constexpr uint32_t kHookKnown = 1u << 31;
    std::vector<HookCache> hookCache;
    // Colliders looked at every step: all but the statics, which are looked at only after a
    // watched transform moved or a collider's settings were written (the counts below).
    std::vector<int> followed;
    std::vector<int> controllers;  // the slots holding a character controller, made with `followed`
    bool followedStale = true;
    uint32_t seenWatched = 0;
    uint32_t seenSettings = 0;
    std::vector<std::pair<uint32_t, uint32_t>> ignored;  // collider id pairs, smaller first
    uint32_t nextId = 1;

    std::vector<Touch> active;  // sorted by key
    std::vector<RawContact> activeContacts;
    std::vector<Touch> current;
    std::vector<RawContact> currentContacts;
    std::vector<Event> events;
    std::vector<RawContact> eventContacts;
    std::vector<Touch> mergedScratch;
    uint32_t stepCount = 1;
    std::vector<RawContact> contactScratch;
    bool dispatching = false;

    // ---------------------------------------------------------------- records

    ColliderRec& Rec(int slot) { return colliders[static_cast<uint32_t>(slot)]; }
    const ColliderRec& Rec(int slot) const { return colliders[static_cast<uint32_t>(slot)]; }
    BodyRec& Body(int slot) { return bodies[static_cast<uint32_t>(slot)]; }
    const BodyRec& Body(int slot) const { return bodies[static_cast<uint32_t>(slot)]; }

    [[nodiscard]] bool Live(int slot, uint32_t id) const {
        return slot >= 0 && colliders.IsLive(static_cast<uint32_t>(slot)) && Rec(slot).id == id;
    }
    // The slot of a collider or body of this world; -1 when it is not in it (switched off,
    // or handed over from another world).
    [[nodiscard]] int SlotIn(const Collider& c) const {
        const int s = c.slot_;
        return s >= 0 && static_cast<uint32_t>(s) < colliders.slotCount() && Rec(s).collider == &c ? s : -1;
    }
    [[nodiscard]] int BodyIn(const Rigidbody* rb) const {
        if (rb == nullptr) return -1;
        const int s = rb->slot_;
        return s >= 0 && static_cast<uint32_t>(s) < bodies.slotCount() && Body(s).rb == rb && Body(s).inWorld
                   ? s
                   : -1;
    }

    // The collider a collision object (and, for bodies, a compound child) stands for; -1 if none.
    [[nodiscard]] int SlotOf(const btCollisionObject* o, int childIndex) const {
        if (o == nullptr) return -1;
        if (o->getUserIndex2() == detail::kObjCollider) return o->getUserIndex();
        const int b = o->getUserIndex();
        if (b < 0 || static_cast<uint32_t>(b) >= bodies.slotCount()) return -1;
        const BodyRec& rec = Body(b);
        if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= rec.children.size()) {
            if (rec.children.size() == 1) return rec.children[0];
            return -1;
        }
        return rec.children[static_cast<std::size_t>(childIndex)];
    }

    // The one collider an object stands for: a collider's own object or a body with one collider.
    // A body's object keeps its one collider's slot (-1 for none or several) beside its own
    // slot, so a contact's sides are known without visiting the body's record.
    [[nodiscard]] static int SingleSlot(const btCollisionObject& o) {
        return o.getUserIndex2() == detail::kObjCollider ? o.getUserIndex() : o.getUserIndex3();
    }
    static void NoteChildren(BodyRec& b) {
        b.body->setUserIndex3(b.children.size() == 1 ? b.children[0] : -1);
    }

    [[nodiscard]] static bool IsDynamicBody(const btCollisionObject& o) {
        return o.getUserIndex2() == detail::kObjBody && !o.isStaticOrKinematicObject();
    }
    [[nodiscard]] static bool IsTriggerObject(const btCollisionObject& o) {
        return (o.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    }
    // The body a collision object moves with: its own for a body, its owner for a trigger on one.
    // A collider's own object keeps the body it rides on (a trigger on a body; -1 otherwise)
    // beside its slot, so the broadphase's pair filter reads no record.
    [[nodiscard]] static int BodyOf(const btCollisionObject& o) {
        return o.getUserIndex2() == detail::kObjBody ? o.getUserIndex() : o.getUserIndex3();
    }

    [[nodiscard]] bool IsIgnored(uint32_t a, uint32_t b) const {
        if (ignored.empty()) return false;
        const auto key = std::minmax(a, b);
        return std::find(ignored.begin(), ignored.end(),
                         std::pair<uint32_t, uint32_t>(key.first, key.second)) != ignored.end();
    }

    // The collider's frame in the world: its object's pose moved by the (scaled) centre.
    static void FrameOf(const Collider& c, bool upright, Vector3& pos, Quaternion& rot) {
        const Transform& t = c.transform();
        pos = t.TransformPoint(c.center);
        rot = upright ? Quaternion::identity() : t.rotation();
    }

    // ---------------------------------------------------------------- Shapes.cpp: colliders

    void ReportBadSize(const Collider& c) const;
    void Unplace(int slot);
    void MarkPending(int slot);
    void Place(int slot);
    void Replace(int slot);
    void ReplaceBelow(GameObject& go);
    void FlushPending();
    // Before a step: colliders whose shape changed are built again, new ones placed, and
    // moved ones put where their transforms are.
    void RefreshShapes();
    void RefreshFollowed();  // the `followed` and `controllers` lists, when stale
    void RefreshShape(int slot);
    void FollowTransform(ColliderRec& r);
    // Bodies asleep against a static that goes, moves or changes wake, or they would hang on
    // where it was.
    void WakeBodiesAround(const btCollisionObject& object);

    // ---------------------------------------------------------------- Bodies.cpp: bodies, the step

    void RebuildBody(int slot);
    void FinishRebuild(BodyRec& b, Transform& t, const btTransform& bodyPose);
    void ApplySettings(BodyRec& b, float dt);
    void SyncBefore(float dt);
    void SyncAfter(float dt);

    // ---------------------------------------------------------------- Joints.cpp

    void SyncJoints(float dt);
    // A body is leaving: the hinges on it let go.
    void ReleaseJointsOn(int bodySlot);

    // ---------------------------------------------------------------- Contacts.cpp: pairs, events

    [[nodiscard]] bool IgnoredBetween(const btCollisionObject& o0, const btCollisionObject& o1) const;
    static constexpr std::size_t kMaxIds = 64;  // colliders of one body looked at for ignores
    [[nodiscard]] static bool SameRig(const Collider& a, const Collider& b);
    [[nodiscard]] bool WantPair(const btCollisionObject& o0, const btCollisionObject& o1) const;
    void DropPairs(uint32_t id);
    void AddTouch(int s0, int s1, bool fromMove, const RawContact* contacts, std::size_t count, bool flip);
    [[nodiscard]] Vector3 PreVelocity(const btCollisionObject& o) const;
    void GatherContacts(float dt);
    uint32_t ReceiverHooks(int slot);
    // Forgets the collider's hooks, for when what carries it changes.
    void ForgetHooks(int slot) {
        if (static_cast<std::size_t>(slot) < hookCache.size()) hookCache[static_cast<std::size_t>(slot)] = {};
    }
    bool AnyHook(int slot, uint32_t hooks) { return (ReceiverHooks(slot) & hooks) != 0; }
    void DiffTouches();
    [[nodiscard]] Vector3 VelocityOf(const Collider& c) const;
    template <class F>
    void Deliver(const Event& e, int selfSlot, uint32_t selfId, Hook hook, F&& fn);
    Collision MakeCollision(const Event& e, bool sideA);
    void Dispatch();

    // ---------------------------------------------------------------- Queries.cpp

    struct RayCallback;
    struct OverlapCallback;
    struct SweepCallback;
    struct PushCallback;
    // Frame of a placed collider's shape, for inside tests and debug lines.
    [[nodiscard]] btTransform WorldFrame(const ColliderRec& r) const;
    [[nodiscard]] bool Inside(const ColliderRec& r, const Vector3& point) const;
    [[nodiscard]] bool Accept(int slot, int layerMask, bool triggers) const;
    [[nodiscard]] bool Triggers(QueryTriggerInteraction q) const;
    bool Ray(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
             QueryTriggerInteraction q, bool all, RaycastHit* hit, std::vector<RaycastHit>* hits);
    std::vector<Collider*> Overlap(const Vector3& center, float radius, int layerMask,
                                   QueryTriggerInteraction q);
    // A controller's capsule swept from `from` along `dir`: the nearest solid it moves into.
    detail::SweepHit Sweep(const ColliderRec& r, const Vector3& from, const Vector3& dir, float length);
    // How deep a controller's capsule, where it stands now, sits in solids.
    detail::Penetration PenetrationOf(const ColliderRec& r);

    // ---------------------------------------------------------------- CharacterMotion.cpp

    enum class Pass { Up, Side, Down };
    void Unstick(ColliderRec& r, Vector3& pos);
    void Slide(ColliderRec& r, Vector3& pos, Vector3 delta, Pass pass, float skin, float walkable,
               int& flags);
};

}  // namespace ff
