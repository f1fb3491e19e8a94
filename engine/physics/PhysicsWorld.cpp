#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/DebugDraw.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace ff {

namespace {

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
btTransform Pose(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}
bool FinitePose(const Vector3& p, const Quaternion& q) {
    return IsFinite(p) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
           std::isfinite(q.w);
}
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
std::string Text(const Vector3& v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%g, %g, %g)", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    return buf;
}

// Broadphase groups: static colliders never pair with each other.
constexpr int kGroupStatic = 1;
constexpr int kGroupBody = 2;
constexpr int kGroupController = 4;
constexpr int kGroupAll = -1;

// The most contact points one pair reports.
constexpr std::size_t kMaxPoints = 8;

// Contacts closer than this count as touching (Bullet keeps points a little apart too).
constexpr float kTouch = 0.005f;
// Rays and sweeps longer than this are cut: the broadphase does not like infinity.
constexpr float kFarthest = 1e5f;

// Where a collider lives in the Bullet world.
enum class Placement { None, Static, Child, BodyTrigger, Controller };

// Which side of a collision object's user data is meant.
constexpr int kObjCollider = 0;
constexpr int kObjBody = 1;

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

constexpr uint32_t kListenAny = kHookOnTriggerEnter | kHookOnTriggerExit | kHookOnTriggerStay |
                                kHookOnCollisionEnter | kHookOnCollisionExit;

}  // namespace

struct PhysicsWorld::Impl {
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
        std::vector<MoveHit> moveHits;  // controllers: what Move touched since the last step
        bool moved = false;
        // The hooks the behaviours that hear this collider override, and a print of what they
        // were worked out from (the component lists of its object and its body's object).
        uint32_t hooks = 0;
        uint64_t hooksFrom = 0;
        uint32_t hooksStep = 0;  // the step they were last checked in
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

    // Pairs that need neither a response nor an event never reach the narrow phase.
    struct Filter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
                (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
                return false;
            auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
            auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
            return impl->WantPair(*o0, *o1);
        }
    };

    // Ignored pairs are refused here rather than in the broadphase filter: the broadphase
    // makes a pair only when two boxes start to overlap, so a pair refused there would not
    // come back when the ignore is lifted while the two rest together.
    struct Dispatcher : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        const Impl* impl = nullptr;
        bool needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) override {
            return btCollisionDispatcher::needsCollision(o0, o1) && !impl->IgnoredBetween(*o0, *o1);
        }
    };

    explicit Impl(PhysicsWorld& world)
        : owner(world), dispatcher(&config), dynamics(&dispatcher, &broadphase, &solver, &config) {
        dispatcher.impl = this;
        filter.impl = this;
        dynamics.getPairCache()->setOverlapFilterCallback(&filter);
        dynamics.setForceUpdateAllAabbs(false);
        dynamics.setGravity(btVector3(0, 0, 0));  // each body gets its own
    }

    ~Impl() {
        for (JointRec& j : joints)
            if (j.constraint) dynamics.removeConstraint(j.constraint.get());
        for (BodyRec& b : bodies)
            if (b.inWorld) dynamics.removeRigidBody(b.body.get());
        for (ColliderRec& c : colliders) {
            if (c.object) dynamics.removeCollisionObject(c.object.get());
            if (c.collider != nullptr) c.collider->slot_ = -1;
        }
        for (BodyRec& b : bodies)
            if (b.rb != nullptr) b.rb->slot_ = -1;
        for (JointRec& j : joints)
            if (j.joint != nullptr) j.joint->slot_ = -1;
    }

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics;
    Filter filter;

    std::vector<ColliderRec> colliders;
    std::vector<int> freeColliders;
    std::vector<BodyRec> bodies;
    std::vector<int> freeBodies;
    std::vector<JointRec> joints;
    std::vector<int> freeJoints;
    std::vector<int> pending;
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

    [[nodiscard]] bool Live(int slot, uint32_t id) const {
        return slot >= 0 && static_cast<std::size_t>(slot) < colliders.size() &&
               colliders[static_cast<std::size_t>(slot)].collider != nullptr &&
               colliders[static_cast<std::size_t>(slot)].id == id;
    }
    // The slot of a collider or body of this world; -1 when it is not in it (switched off,
    // or handed over from another world).
    [[nodiscard]] int SlotIn(const Collider& c) const {
        const int s = c.slot_;
        return s >= 0 && static_cast<std::size_t>(s) < colliders.size() && Rec(s).collider == &c ? s : -1;
    }
    [[nodiscard]] int BodyIn(const Rigidbody* rb) const {
        if (rb == nullptr) return -1;
        const int s = rb->slot_;
        return s >= 0 && static_cast<std::size_t>(s) < bodies.size() && Body(s).rb == rb && Body(s).inWorld
                   ? s
                   : -1;
    }
    ColliderRec& Rec(int slot) { return colliders[static_cast<std::size_t>(slot)]; }
    const ColliderRec& Rec(int slot) const { return colliders[static_cast<std::size_t>(slot)]; }
    BodyRec& Body(int slot) { return bodies[static_cast<std::size_t>(slot)]; }
    const BodyRec& Body(int slot) const { return bodies[static_cast<std::size_t>(slot)]; }

    template <class R>
    static int Allocate(std::vector<R>& list, std::vector<int>& free) {
        if (!free.empty()) {
            const int slot = free.back();
            free.pop_back();
            return slot;
        }
        list.emplace_back();
        return static_cast<int>(list.size()) - 1;
    }

    // The collider a collision object (and, for bodies, a compound child) stands for; -1 if none.
    [[nodiscard]] int SlotOf(const btCollisionObject* o, int childIndex) const {
        if (o == nullptr) return -1;
        if (o->getUserIndex2() == kObjCollider) return o->getUserIndex();
        const int b = o->getUserIndex();
        if (b < 0 || static_cast<std::size_t>(b) >= bodies.size()) return -1;
        const BodyRec& rec = Body(b);
        if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= rec.children.size()) {
            if (rec.children.size() == 1) return rec.children[0];
            return -1;
        }
        return rec.children[static_cast<std::size_t>(childIndex)];
    }

    // The one collider an object stands for: a collider's own object or a body with one collider.
    [[nodiscard]] int SingleSlot(const btCollisionObject& o) const {
        if (o.getUserIndex2() == kObjCollider) return o.getUserIndex();
        const BodyRec& b = Body(o.getUserIndex());
        return b.children.size() == 1 ? b.children[0] : -1;
    }

    [[nodiscard]] bool IsDynamicBody(const btCollisionObject& o) const {
        return o.getUserIndex2() == kObjBody && !o.isStaticOrKinematicObject();
    }
    [[nodiscard]] bool IsTriggerObject(const btCollisionObject& o) const {
        return (o.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    }
    // The body a collision object moves with: its own for a body, its owner for a trigger on one.
    [[nodiscard]] int BodyOf(const btCollisionObject& o) const {
        if (o.getUserIndex2() == kObjBody) return o.getUserIndex();
        const int slot = o.getUserIndex();
        if (slot < 0 || static_cast<std::size_t>(slot) >= colliders.size()) return -1;
        const ColliderRec& r = Rec(slot);
        return r.placement == Placement::BodyTrigger ? r.body : -1;
    }

    [[nodiscard]] bool IsIgnored(uint32_t a, uint32_t b) const {
        if (ignored.empty()) return false;
        const auto key = std::minmax(a, b);
        return std::find(ignored.begin(), ignored.end(),
                         std::pair<uint32_t, uint32_t>(key.first, key.second)) != ignored.end();
    }

    // Whether any collider an object stands for (its own, or each one of a body) is ignored
    // with any of the other's.
    [[nodiscard]] bool IgnoredBetween(const btCollisionObject& o0, const btCollisionObject& o1) const {
        if (ignored.empty()) return false;
        auto ids = [this](const btCollisionObject& o, uint32_t* out) {
            std::size_t n = 0;
            const auto index = static_cast<std::size_t>(o.getUserIndex());  // -1 wraps past any size
            if (o.getUserIndex2() == kObjCollider && index < colliders.size()) {
                const ColliderRec& r = colliders[index];
                if (r.collider != nullptr) out[n++] = r.id;
            } else if (o.getUserIndex2() == kObjBody && index < bodies.size()) {
                for (int child : bodies[index].children)
                    if (n < kMaxIds) out[n++] = Rec(child).id;
            }
            return std::span<const uint32_t>(out, n);
        };
        uint32_t buf0[kMaxIds], buf1[kMaxIds];
        const std::span<const uint32_t> side1 = ids(o1, buf1);
        for (uint32_t a : ids(o0, buf0))
            for (uint32_t b : side1)
                if (IsIgnored(a, b)) return true;
        return false;
    }
    static constexpr std::size_t kMaxIds = 64;  // colliders of one body looked at for ignores

    // A collider in the controller's own hierarchy never blocks or touches it.
    [[nodiscard]] static bool SameRig(const Collider& a, const Collider& b) {
        const Transform& ta = a.transform();
        const Transform& tb = b.transform();
        return &ta == &tb || ta.IsChildOf(tb) || tb.IsChildOf(ta);
    }

    [[nodiscard]] bool WantPair(const btCollisionObject& o0, const btCollisionObject& o1) const {
        const bool t0 = IsTriggerObject(o0), t1 = IsTriggerObject(o1);
        // Two solid shapes with no dynamic body between them neither push nor report.
        if (!t0 && !t1 && !IsDynamicBody(o0) && !IsDynamicBody(o1)) return false;
        const int b0 = BodyOf(o0), b1 = BodyOf(o1);
        if (b0 >= 0 && b0 == b1) return false;
        if (o0.getUserIndex2() == kObjCollider && o1.getUserIndex2() == kObjCollider) {
            const ColliderRec& r0 = Rec(o0.getUserIndex());
            const ColliderRec& r1 = Rec(o1.getUserIndex());
            if (r0.collider == nullptr || r1.collider == nullptr) return false;
            if ((r0.controller != nullptr || r1.controller != nullptr) && SameRig(*r0.collider, *r1.collider))
                return false;
        }
        return true;
    }

    // ---------------------------------------------------------------- shapes

    // `kind` is the collider's known shape kind, or -1 to work it out.
    static ShapeKey KeyOf(const Collider& c, const CharacterController* cc, int kind = -1) {
        ShapeKey k;
        const Vector3 s = c.transform().lossyScale();
        k.scale = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
        k.extents = c.ScaledExtents(k.scale);
        k.center = c.center;
        k.trigger = cc == nullptr && c.isTrigger;
        if (kind >= 0) {
            k.kind = kind;
            if (kind == kCapsule) k.axis = static_cast<const CapsuleCollider&>(c).usedDirection();
        } else if (cc != nullptr) {
            k.kind = kController;
        } else if (dynamic_cast<const BoxCollider*>(&c) != nullptr) {
            k.kind = kBox;
        } else if (dynamic_cast<const SphereCollider*>(&c) != nullptr) {
            k.kind = kSphere;
        } else if (const auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
            k.kind = kCapsule;
            k.axis = cap->usedDirection();
        }
        return k;
    }

    static std::unique_ptr<btConvexShape> MakeShape(const ShapeKey& k) {
        const Vector3& e = k.extents;
        switch (k.kind) {
            case kBox: {
                auto box = std::make_unique<btBoxShape>(ToBt(e));
                // The default margin would round small boxes away.
                box->setMargin(std::min(0.04f, 0.1f * std::min({e.x, e.y, e.z})));
                return box;
            }
            case kSphere:
                return std::make_unique<btSphereShape>(e.x);
            case kCapsule: {
                const float r = e[(k.axis + 1) % 3];
                const float cylinder = std::max(0.0f, 2 * (e[k.axis] - r));
                if (k.axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
                if (k.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
                return std::make_unique<btCapsuleShape>(r, cylinder);
            }
            case kController:
                return std::make_unique<btCapsuleShape>(e.x, std::max(0.0f, 2 * (e.y - e.x)));
            default:
                return nullptr;
        }
    }

    // Bad sizes are used clamped; say so once per build of the shape.
    void ReportBadSize(const Collider& c) const {
        std::string problem;  // every bad setting, in one line
        auto add = [&problem](const std::string& what) { problem += (problem.empty() ? "" : "; ") + what; };
        auto check = [&add](const char* what, float v) {
            if (v != Collider::UsableSize(v))
                add(std::string(what) + " " + Num(v) + " is not a size between " + Num(Collider::kMinSize) +
                    " and " + Num(Collider::kMaxSize) + ", using " + Num(Collider::UsableSize(v)));
        };
        if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
            if (!(box->size == box->usedSize()))
                add("size " + Text(box->size) + " has an axis that is not a usable size; using " +
                    Text(box->usedSize()));
        } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
            check("radius", sphere->radius);
        } else if (const auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
            check("radius", cap->radius);
            check("height", cap->height);
            if (cap->direction < 0 || cap->direction > 2)
                add("direction " + std::to_string(cap->direction) + " is not 0, 1 or 2; using 1 (y)");
        } else if (const auto* cc = dynamic_cast<const CharacterController*>(&c)) {
            check("radius", cc->radius);
            check("height", cc->height);
            if (std::isnan(cc->skinWidth))
                add("skinWidth is not a number; using " + Num(CharacterController::kDefaultSkinWidth));
            if (std::isnan(cc->slopeLimit))
                add("slopeLimit is not a number; using " + Num(CharacterController::kDefaultSlopeLimit));
        }
        if (!problem.empty()) owner.world_.log().Warning(c.DebugName() + ": " + problem);
    }

    // The collider's frame in the world: its object's pose moved by the (scaled) centre.
    static void FrameOf(const Collider& c, bool upright, Vector3& pos, Quaternion& rot) {
        const Transform& t = c.transform();
        pos = t.TransformPoint(c.center);
        rot = upright ? Quaternion::identity() : t.rotation();
    }

    // ---------------------------------------------------------------- placement

    void Unplace(int slot) {
        ColliderRec& r = Rec(slot);
        switch (r.placement) {
            case Placement::None:
                break;
            case Placement::Static:
            case Placement::Controller:
                dynamics.removeCollisionObject(r.object.get());
                break;
            case Placement::BodyTrigger: {
                dynamics.removeCollisionObject(r.object.get());
                auto& list = Body(r.body).triggers;
                list.erase(std::remove(list.begin(), list.end(), slot), list.end());
                break;
            }
            case Placement::Child: {
                BodyRec& b = Body(r.body);
                if (b.body->getCollisionShape() == r.shape.get()) {
                    // The body used this shape itself: it leaves the world until rebuilt.
                    if (b.inWorld) dynamics.removeRigidBody(b.body.get());
                    b.inWorld = false;
                    b.body->setCollisionShape(nullptr);
                } else if (b.compound) {
                    b.compound->removeChildShape(r.shape.get());
                }
                b.children.erase(std::remove(b.children.begin(), b.children.end(), slot), b.children.end());
                b.dirty = true;
                break;
            }
        }
        r.object.reset();
        r.shape.reset();
        r.placement = Placement::None;
        r.body = -1;
    }

    void MarkPending(int slot) {
        ColliderRec& r = Rec(slot);
        if (r.pending) return;
        r.pending = true;
        pending.push_back(slot);
    }

    void Place(int slot) {
        ColliderRec& r = Rec(slot);
        Collider& c = *r.collider;
        r.key = KeyOf(c, r.controller);
        if (r.key.kind < 0) return;  // a collider class this world has no shape for
        FrameOf(c, r.controller != nullptr, r.pos, r.rot);
        if (!FinitePose(r.pos, r.rot)) {
            // Bullet must never see it; it is tried again each step until the pose is sane.
            if (!r.offWorld)
                owner.world_.log().Warning(c.DebugName() + ": its pose is not finite; left out of the world");
            r.offWorld = true;
            return;
        }
        r.offWorld = false;
        ReportBadSize(c);
        r.shape = MakeShape(r.key);
        r.shape->setUserIndex(slot);
        Rigidbody* rb = r.controller != nullptr ? nullptr : c.attachedRigidbody();
        if (rb != nullptr && rb->slot_ < 0) rb = nullptr;
        if (rb != nullptr && !r.key.trigger) {
            r.placement = Placement::Child;
            r.body = rb->slot_;
            BodyRec& b = Body(r.body);
            b.children.push_back(slot);
            b.dirty = true;
            return;
        }
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(r.shape.get());
        object->setWorldTransform(Pose(r.pos, r.rot));
        object->setUserIndex(slot);
        object->setUserIndex2(kObjCollider);
        int flags = 0;
        int group = kGroupStatic;
        int mask = kGroupBody | kGroupController;
        if (r.controller != nullptr) {
            r.placement = Placement::Controller;
            flags = btCollisionObject::CF_KINEMATIC_OBJECT;
            group = kGroupController;
            mask = kGroupStatic | kGroupBody;
            object->setActivationState(DISABLE_DEACTIVATION);
        } else if (rb != nullptr) {
            r.placement = Placement::BodyTrigger;
            r.body = rb->slot_;
            Body(r.body).triggers.push_back(slot);
            flags = btCollisionObject::CF_KINEMATIC_OBJECT;
            group = kGroupBody;
            mask = kGroupAll;
            object->setActivationState(DISABLE_DEACTIVATION);
        } else {
            r.placement = Placement::Static;
            flags = btCollisionObject::CF_STATIC_OBJECT;
        }
        if (r.key.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        object->setCollisionFlags(flags);
        r.object = std::move(object);
        dynamics.addCollisionObject(r.object.get(), group, mask);
    }

    void Replace(int slot) {
        Unplace(slot);
        MarkPending(slot);
    }

    // Colliders below a body that came or went look for their owner again.
    void ReplaceBelow(GameObject& go) {
        for (Collider* c : go.GetComponentsInChildren<Collider>(true))
            if (c->slot_ >= 0) Replace(c->slot_);
    }

    void FlushPending() {
        // Index loop: placing never adds to the list, but a body rebuild below might.
        for (std::size_t i = 0; i < pending.size(); ++i) {
            const int slot = pending[i];
            ColliderRec& r = Rec(slot);
            if (r.collider == nullptr || !r.pending) continue;
            r.pending = false;
            Place(slot);
        }
        pending.clear();
        for (std::size_t b = 0; b < bodies.size(); ++b)
            if (bodies[b].rb != nullptr && bodies[b].dirty) RebuildBody(static_cast<int>(b));
    }

    void RebuildBody(int slot) {
        BodyRec& b = Body(slot);
        b.dirty = false;
        if (b.inWorld) {
            dynamics.removeRigidBody(b.body.get());
            b.inWorld = false;
        }
        Transform& t = b.rb->transform();
        if (!FinitePose(t.position(), t.rotation())) {
            b.dirty = true;  // out of the world until its pose is sane again
            return;
        }
        const btTransform bodyPose = Pose(t.position(), t.rotation());
        const btTransform toLocal = bodyPose.inverse();
        b.compound.reset();
        if (b.children.size() == 1) {
            // One collider at the body's own pose: the body uses its shape directly, which
            // Bullet handles much faster than a compound of one.
            ColliderRec& r = Rec(b.children[0]);
            FrameOf(*r.collider, false, r.pos, r.rot);
            const btTransform local = toLocal * Pose(r.pos, r.rot);
            if (local.getOrigin().length2() < 1e-12f && std::fabs(local.getRotation().w()) > 1 - 1e-7f) {
                b.body->setCollisionShape(r.shape.get());
                FinishRebuild(b, t, bodyPose);
                return;
            }
        }
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
        for (int child : b.children) {
            ColliderRec& r = Rec(child);
            FrameOf(*r.collider, false, r.pos, r.rot);
            b.compound->addChildShape(toLocal * Pose(r.pos, r.rot), r.shape.get());
        }
        b.body->setCollisionShape(b.compound.get());
        FinishRebuild(b, t, bodyPose);
    }

    void FinishRebuild(BodyRec& b, Transform& t, const btTransform& bodyPose) {
        b.body->setWorldTransform(bodyPose);
        b.body->setInterpolationWorldTransform(bodyPose);
        b.mass = -1;  // mass properties again, now that the shape changed
        b.ccd = -1;
        b.written = t.position();
        b.writtenRot = t.rotation();
        b.hasWritten = true;
        ApplySettings(b, b.dragDt > 0 ? b.dragDt : 0.02f);  // puts it in the world when it has a shape
    }

    // Mass, damping, gravity, freezing and continuous detection, when they changed.
    void ApplySettings(BodyRec& b, float dt) {
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        const float mass = rb.usedMass();
        if (rb.isKinematic != b.kinematic) {
            b.kinematic = rb.isKinematic;
            b.mass = -1;
            if (b.inWorld) {  // the broadphase learns the new kind through a fresh entry
                dynamics.removeRigidBody(&body);
                b.inWorld = false;
            }
        }
        if (mass != b.mass) {
            if (mass != rb.mass && rb.mass != b.badMass) {
                owner.world_.log().Warning(rb.DebugName() + ": mass " + Num(rb.mass) +
                                           " is not positive; using " + Num(mass));
                b.badMass = rb.mass;
            }
            b.mass = mass;
            if (b.kinematic) {
                body.setMassProps(0, btVector3(0, 0, 0));
                body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                body.setActivationState(DISABLE_DEACTIVATION);
            } else {
                btVector3 inertia(0, 0, 0);
                if (!b.children.empty() && body.getCollisionShape() != nullptr) {
                    body.getCollisionShape()->calculateLocalInertia(mass, inertia);
                } else {
                    inertia.setValue(mass, mass, mass);
                }
                body.setMassProps(mass, inertia);
                body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
                body.forceActivationState(ACTIVE_TAG);
                body.activate(true);
            }
            body.updateInertiaTensor();
        }
        if (!b.inWorld && !b.children.empty() && b.body->getCollisionShape() != nullptr) {
            dynamics.addRigidBody(&body, kGroupBody, kGroupAll);
            b.inWorld = true;
        }
        if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || dt != b.dragDt) {
            b.drag = rb.drag;
            b.angularDrag = rb.angularDrag;
            b.dragDt = dt;
            // The engine's drag takes v / (1 + drag * dt) each step; Bullet takes (1 - d)^dt.
            auto damping = [dt](float drag) {
                if (!(drag > 0) || !(dt > 0)) return 0.0f;
                return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
            };
            body.setDamping(damping(rb.drag), damping(rb.angularDrag));
        }
        const Vector3 g = rb.useGravity && !b.kinematic ? owner.gravity_ : Vector3::zero;
        if (!(g == b.gravity)) {
            b.gravity = g;
            body.setGravity(ToBt(g));
        }
        const int frozen = rb.constraints | (rb.freezeRotation ? kFreezeRotation : 0);
        if (frozen != b.factors) {
            b.factors = frozen;
            body.setLinearFactor(btVector3((frozen & kFreezePositionX) ? 0 : 1,
                                           (frozen & kFreezePositionY) ? 0 : 1,
                                           (frozen & kFreezePositionZ) ? 0 : 1));
            body.setAngularFactor(btVector3((frozen & kFreezeRotationX) ? 0 : 1,
                                            (frozen & kFreezeRotationY) ? 0 : 1,
                                            (frozen & kFreezeRotationZ) ? 0 : 1));
        }
        const int ccd = rb.collisionDetectionMode == CollisionDetectionMode::Discrete ? 0 : 1;
        if (ccd != b.ccd) {
            b.ccd = ccd;
            float radius = 0;
            if (ccd != 0 && !b.children.empty() && body.getCollisionShape() != nullptr) {
                btVector3 lo, hi;
                body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
                const btVector3 half = (hi - lo) * 0.5f;
                radius = std::max(1e-3f, std::min({half.x(), half.y(), half.z()}));
            }
            body.setCcdMotionThreshold(radius * 0.5f);
            body.setCcdSweptSphereRadius(radius * 0.8f);
        }
    }

    void DropPairs(uint32_t id) {
        std::erase_if(active, [id](const Touch& t) { return t.idA == id || t.idB == id; });
        for (Event& e : events)
            if (e.touch.idA == id || e.touch.idB == id) e.touch.idA = e.touch.idB = 0;
    }

    // ---------------------------------------------------------------- joints

    // The name of the first setting in use that is not a finite number, or nullptr.
    static const char* BadJointNumber(const HingeJoint& h) {
        if (!IsFinite(h.anchor)) return "anchor";
        if (!IsFinite(h.axis)) return "axis";
        if (h.useLimits && !(std::isfinite(h.limits.min) && std::isfinite(h.limits.max))) return "limits";
        if (h.useSpring && !(std::isfinite(h.spring.spring) && std::isfinite(h.spring.damper) &&
                             std::isfinite(h.spring.targetPosition)))
            return "spring";
        if (h.useMotor && !(std::isfinite(h.motor.targetVelocity) && std::isfinite(h.motor.force)))
            return "motor";
        return nullptr;
    }

    void SyncJoints(float dt) {
        for (std::size_t i = 0; i < joints.size(); ++i) {
            JointRec& j = joints[i];
            if (j.joint == nullptr) continue;
            HingeJoint& h = *j.joint;
            Rigidbody* own = h.GetComponent<Rigidbody>();
            const int a = BodyIn(own);
            Rigidbody* other = h.connectedBody.get();
            int b = BodyIn(other);
            if (b == a) b = -1;
            const uint32_t idA = a >= 0 ? Body(a).id : 0, idB = b >= 0 ? Body(b).id : 0;
            if (a < 0) {
                if (j.constraint) {
                    dynamics.removeConstraint(j.constraint.get());
                    j.constraint.reset();
                }
                if (!j.warned && own == nullptr)
                    owner.world_.log().Warning(h.DebugName() +
                                               ": no Rigidbody on its object; the hinge holds nothing");
                j.warned = true;
                continue;
            }
            if (const char* bad = BadJointNumber(h)) {
                // The solver would spread it to both bodies: the hinge rests until it is sane.
                if (j.constraint) {
                    dynamics.removeConstraint(j.constraint.get());
                    j.constraint.reset();
                }
                if (!j.badNumbersWarned)
                    owner.world_.log().Warning(h.DebugName() + ": " + bad +
                                               " is not finite; the hinge holds nothing");
                j.badNumbersWarned = true;
                continue;
            }
            if (!j.constraint || idA != j.idA || idB != j.idB || a != j.bodyA || b != j.bodyB) {
                if (j.constraint) dynamics.removeConstraint(j.constraint.get());
                j.constraint.reset();
                j.bodyA = a;
                j.bodyB = b;
                j.idA = idA;
                j.idB = idB;
                const Transform& t = h.transform();
                Vector3 axis = t.TransformDirection(h.axis).normalized();
                if (axis.sqrMagnitude() < 0.5f) axis = t.right();
                const Vector3 anchor = t.TransformPoint(h.anchor);
                btRigidBody& bodyA = *Body(a).body;
                const btTransform invA = bodyA.getWorldTransform().inverse();
                const btVector3 pivotA = invA * ToBt(anchor);
                const btVector3 axisA = invA.getBasis() * ToBt(axis);
                if (b >= 0) {
                    btRigidBody& bodyB = *Body(b).body;
                    const btTransform invB = bodyB.getWorldTransform().inverse();
                    j.constraint = std::make_unique<btHingeConstraint>(
                        bodyA, bodyB, pivotA, invB * ToBt(anchor), axisA, invB.getBasis() * ToBt(axis));
                } else {
                    j.constraint = std::make_unique<btHingeConstraint>(bodyA, pivotA, axisA);
                }
                j.zero = j.constraint->getHingeAngle();
                dynamics.addConstraint(j.constraint.get(), true);
                bodyA.activate(true);
            }
            btHingeConstraint& c = *j.constraint;
            constexpr float kRad = 3.14159265358979f / 180.0f;
            if (h.useLimits) {
                c.setLimit(j.zero + h.limits.min * kRad, j.zero + h.limits.max * kRad);
            } else {
                c.setLimit(1, -1);  // lower above upper: free
            }
            c.enableAngularMotor(h.useMotor, h.motor.targetVelocity * kRad,
                                 std::max(0.0f, h.motor.force) * dt);
            if (h.useSpring && (h.spring.spring != 0 || h.spring.damper != 0)) {
                btRigidBody& bodyA = *Body(a).body;
                const btVector3 axisW =
                    bodyA.getWorldTransform().getBasis() * c.getAFrame().getBasis().getColumn(2);
                btVector3 relative = bodyA.getAngularVelocity();
                if (b >= 0) relative -= Body(b).body->getAngularVelocity();
                const float angle = c.getHingeAngle() - j.zero;
                const float torque = h.spring.spring * (h.spring.targetPosition * kRad - angle) -
                                     h.spring.damper * relative.dot(axisW);
                bodyA.applyTorque(axisW * torque);
                if (b >= 0) Body(b).body->applyTorque(-axisW * torque);
                bodyA.activate(true);
            }
        }
    }

    // ---------------------------------------------------------------- the step

    void SyncBefore(float dt) {
        // Shapes first: a changed size, scale, centre or trigger flag rebuilds the collider.
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            ColliderRec& r = colliders[i];
            if (r.collider == nullptr) continue;
            if (r.placement == Placement::None) {
                if (r.offWorld) MarkPending(static_cast<int>(i));
                continue;
            }
            if (!(KeyOf(*r.collider, r.controller, r.key.kind) == r.key)) Replace(static_cast<int>(i));
        }
        FlushPending();
        // Statics, triggers on bodies and controllers follow their transforms.
        for (ColliderRec& r : colliders) {
            if (r.object == nullptr) continue;
            if (r.placement == Placement::Static || r.placement == Placement::BodyTrigger ||
                r.placement == Placement::Controller) {
                Vector3 p;
                Quaternion q;
                FrameOf(*r.collider, r.controller != nullptr, p, q);
                // Exact: the same transform gives the same numbers, and any move is a move.
                if ((p == r.pos && q == r.rot) || !FinitePose(p, q)) continue;
                r.pos = p;
                r.rot = q;
                r.object->setWorldTransform(Pose(p, q));
                r.object->setInterpolationWorldTransform(Pose(p, q));
                if (r.placement == Placement::Static) dynamics.updateSingleAabb(r.object.get());
            }
        }
        for (BodyRec& b : bodies) {
            if (b.rb == nullptr) continue;
            Rigidbody& rb = *b.rb;
            Transform& t = rb.transform();
            if (!FinitePose(t.position(), t.rotation())) {
                owner.world_.log().Warning(rb.DebugName() +
                                           ": its pose is not finite; put back where it was");
                if (b.hasWritten) t.SetPositionAndRotation(b.written, b.writtenRot);
                if (!FinitePose(t.position(), t.rotation()))
                    t.SetPositionAndRotation(Vector3::zero, Quaternion::identity());
            }
            ApplySettings(b, dt);
            btRigidBody& body = *b.body;
            if (b.kinematic) {
                const Vector3 p = rb.hasTarget_ ? rb.targetPosition_ : t.position();
                const Quaternion q = rb.hasTargetRotation_ ? rb.targetRotation_ : t.rotation();
                b.preVelocity =
                    b.inWorld ? (p - FromBt(body.getWorldTransform().getOrigin())) / dt : Vector3::zero;
                body.setWorldTransform(Pose(p, q));
                continue;
            }
            if (!b.inWorld) {  // no collider: moved after the step, forces included
                b.preVelocity = rb.velocity;
                continue;
            }
            const Vector3 p = t.position();
            const Quaternion q = t.rotation();
            if (!b.hasWritten || !(p == b.written) || !(q == b.writtenRot)) {
                body.setWorldTransform(Pose(p, q));
                body.setInterpolationWorldTransform(Pose(p, q));
                body.activate(true);
                if (b.inWorld) dynamics.updateSingleAabb(&body);
            }
            if (!IsFinite(rb.velocity)) {
                owner.world_.log().Warning(rb.DebugName() + ": velocity is not finite; set to zero");
                rb.velocity = Vector3::zero;
            }
            if (!IsFinite(rb.angularVelocity)) rb.angularVelocity = Vector3::zero;
            if (!(rb.velocity == b.lastVelocity)) {
                body.setLinearVelocity(ToBt(rb.velocity) * body.getLinearFactor());
                body.activate(true);
            }
            if (!(rb.angularVelocity == b.lastAngular)) {
                body.setAngularVelocity(ToBt(rb.angularVelocity) * body.getAngularFactor());
                body.activate(true);
            }
            if (!(rb.force_ == Vector3::zero)) {
                body.applyCentralForce(ToBt(rb.force_));
                body.activate(true);
            }
            if (!(rb.torque_ == Vector3::zero)) {
                body.applyTorque(ToBt(rb.torque_));
                body.activate(true);
            }
            if (!(rb.angularImpulse_ == Vector3::zero)) {
                body.applyTorqueImpulse(ToBt(rb.angularImpulse_));
                body.activate(true);
            }
            rb.force_ = rb.torque_ = rb.angularImpulse_ = Vector3::zero;
            if (rb.wake_) body.activate(true);
            rb.wake_ = false;
            b.preVelocity = FromBt(body.getLinearVelocity());
        }
        SyncJoints(dt);
    }

    void SyncAfter(float dt) {
        for (BodyRec& b : bodies) {
            if (b.rb == nullptr) continue;
            Rigidbody& rb = *b.rb;
            Transform& t = rb.transform();
            rb.previousPosition_ = rb.currentPosition_;
            rb.previousRotation_ = rb.currentRotation_;
            if (b.kinematic) {
                if (rb.hasTarget_) t.SetPosition(rb.targetPosition_);
                if (rb.hasTargetRotation_) t.SetRotation(rb.targetRotation_);
                rb.hasTarget_ = rb.hasTargetRotation_ = false;
            } else if (!b.inWorld) {
                // No collider: nothing to meet, so it moves on its own under gravity and drag.
                Vector3 v = rb.velocity + b.gravity * dt + rb.force_ * (dt / rb.usedMass());
                if (rb.drag > 0) v /= 1 + rb.drag * dt;
                rb.force_ = Vector3::zero;
                rb.velocity = v;
                t.SetPosition(t.position() + v * dt);
            } else {
                const btRigidBody& body = *b.body;
                rb.sleeping_ = !body.isActive();
                const btTransform& pose = body.getWorldTransform();
                const Vector3 p = FromBt(pose.getOrigin());
                const Quaternion q = FromBt(pose.getRotation());
                // Bullet also drops for good a body whose box, stretched by its motion over the
                // step, passes a million units (a speed of some ten million units a second).
                const bool dropped = body.getActivationState() == DISABLE_SIMULATION;
                if (dropped || !FinitePose(p, q) || !IsFinite(FromBt(body.getLinearVelocity()))) {
                    // The solver blew up: keep the last good pose, at rest.
                    if (!b.lostWarned)
                        owner.world_.log().Warning(rb.DebugName() +
                                                   (dropped ? ": too fast to follow; put back at rest"
                                                            : ": the solver lost it; put back at rest"));
                    b.lostWarned = true;
                    rb.sleeping_ = false;
                    b.body->forceActivationState(ACTIVE_TAG);
                    b.body->setLinearVelocity(btVector3(0, 0, 0));
                    b.body->setAngularVelocity(btVector3(0, 0, 0));
                    const btTransform back = Pose(t.position(), t.rotation());
                    b.body->setWorldTransform(back);
                    b.body->setInterpolationWorldTransform(back);
                    dynamics.updateSingleAabb(b.body.get());
                } else if (!rb.sleeping_ || !b.hasWritten) {
                    t.SetPositionAndRotation(p, q);
                }
                rb.velocity = FromBt(body.getLinearVelocity());
                rb.angularVelocity = FromBt(body.getAngularVelocity());
                b.lastVelocity = rb.velocity;
                b.lastAngular = rb.angularVelocity;
            }
            b.written = t.position();
            b.writtenRot = t.rotation();
            b.hasWritten = true;
            rb.currentPosition_ = b.written;
            rb.currentRotation_ = b.writtenRot;
            if (rb.interpolation == RigidbodyInterpolation::None) {
                rb.previousPosition_ = rb.currentPosition_;
                rb.previousRotation_ = rb.currentRotation_;
            }
        }
    }

    // ---------------------------------------------------------------- contacts and events

    static uint64_t KeyOfPair(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

    void AddTouch(int s0, int s1, bool fromMove, const RawContact* contacts, std::size_t count, bool flip) {
        if (s0 < 0 || s1 < 0 || s0 == s1) return;
        const ColliderRec& r0 = Rec(s0);
        const ColliderRec& r1 = Rec(s1);
        if (r0.collider == nullptr || r1.collider == nullptr) return;
        Touch t;
        const bool swap = r1.id < r0.id;
        t.a = swap ? s1 : s0;
        t.b = swap ? s0 : s1;
        t.idA = swap ? r1.id : r0.id;
        t.idB = swap ? r0.id : r1.id;
        t.key = KeyOfPair(t.idA, t.idB);
        t.trigger = r0.key.trigger || r1.key.trigger;
        t.fromMove = fromMove;
        // Only pairs someone listens to are followed. A listener added while the pair
        // touches hears an entry from then.
        const uint32_t listen = t.trigger ? kHookOnTriggerEnter | kHookOnTriggerExit | kHookOnTriggerStay
                                          : kHookOnCollisionEnter | kHookOnCollisionExit;
        if (!AnyHook(s0, listen) && !AnyHook(s1, listen)) return;
        if (IsIgnored(t.idA, t.idB)) return;
        t.firstContact = static_cast<uint32_t>(currentContacts.size());
        // Normals point from b towards a.
        const bool negate = swap != flip;
        for (std::size_t i = 0; i < count; ++i) {
            RawContact c = contacts[i];
            if (negate) c.normal = c.normal * -1.0f;
            currentContacts.push_back(c);
        }
        t.contactCount = static_cast<uint32_t>(count);
        current.push_back(t);
    }

    // The velocity an object had before the step.
    [[nodiscard]] Vector3 PreVelocity(const btCollisionObject& o) const {
        if (o.getUserIndex2() == kObjBody) return Body(o.getUserIndex()).preVelocity;
        const ColliderRec& r = Rec(o.getUserIndex());
        if (r.controller != nullptr) return r.controller->velocity();
        if (r.placement == Placement::BodyTrigger) return Body(r.body).preVelocity;
        return Vector3::zero;
    }

    void GatherContacts(float dt) {
        current.clear();
        currentContacts.clear();
        const int manifolds = dispatcher.getNumManifolds();
        RawContact buf[kMaxPoints];
        for (int m = 0; m < manifolds; ++m) {
            const btPersistentManifold* pm = dispatcher.getManifoldByIndexInternal(m);
            const int n = pm->getNumContacts();
            if (n == 0) continue;
            const btCollisionObject* o0 = pm->getBody0();
            const btCollisionObject* o1 = pm->getBody1();
            const int single0 = SingleSlot(*o0), single1 = SingleSlot(*o1);
            if (single0 >= 0 && single1 >= 0 && !AnyHook(single0, kListenAny) &&
                !AnyHook(single1, kListenAny))
                continue;
            // Points are measured before the step moved the bodies: a gap that the bodies
            // were closing within the step is a contact the solver has just made.
            float reach = kTouch;
            if (!IsTriggerObject(*o0) && !IsTriggerObject(*o1)) {
                const Vector3 closing = PreVelocity(*o1) - PreVelocity(*o0);
                reach +=
                    std::max(0.0f, Vector3::Dot(closing, FromBt(pm->getContactPoint(0).m_normalWorldOnB))) *
                    dt;
            }
            if (single0 >= 0 && single1 >= 0) {
                std::size_t count = 0;
                for (int i = 0; i < n && count < kMaxPoints; ++i) {
                    const btManifoldPoint& p = pm->getContactPoint(i);
                    if (p.getDistance() > reach) continue;
                    buf[count++] = {FromBt(p.getPositionWorldOnB()), FromBt(p.m_normalWorldOnB),
                                    p.getDistance()};
                }
                if (count > 0) AddTouch(single0, single1, false, buf, count, false);
                continue;
            }
            // A body's compound may touch with several of its colliders: one touch per pair.
            for (int i = 0; i < n; ++i) {
                const btManifoldPoint& p = pm->getContactPoint(i);
                if (p.getDistance() > reach) continue;
                const int s0 = SlotOf(o0, p.m_index0);
                const int s1 = SlotOf(o1, p.m_index1);
                const RawContact c{FromBt(p.getPositionWorldOnB()), FromBt(p.m_normalWorldOnB),
                                   p.getDistance()};
                AddTouch(s0, s1, false, &c, 1, false);
            }
        }
        // What controllers met while moving; a controller that did not move keeps its touches.
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            ColliderRec& r = colliders[i];
            if (r.controller == nullptr || r.collider == nullptr) continue;
            const int slot = static_cast<int>(i);
            if (r.moved) {
                for (const MoveHit& h : r.moveHits) {
                    if (!Live(h.slot, h.id)) continue;
                    const RawContact c{h.point, h.normal, 0};
                    AddTouch(slot, h.slot, true, &c, 1, false);
                }
            } else {
                for (const Touch& t : active) {
                    if (!t.fromMove || (t.a != slot && t.b != slot)) continue;
                    if (!Live(t.a, t.idA) || !Live(t.b, t.idB)) continue;
                    AddTouch(t.a, t.b, true, activeContacts.data() + t.firstContact, t.contactCount, false);
                }
            }
            r.moveHits.clear();
            r.moved = false;
        }
        // Merge the contact points of one pair; keep the pair's first entry.
        std::stable_sort(current.begin(), current.end(),
                         [](const Touch& x, const Touch& y) { return x.key < y.key; });
        std::vector<Touch>& merged = mergedScratch;
        merged.clear();
        std::vector<RawContact>& contacts = contactScratch;
        contacts.clear();
        for (std::size_t i = 0; i < current.size();) {
            Touch t = current[i];
            const uint32_t first = static_cast<uint32_t>(contacts.size());
            std::size_t j = i;
            for (; j < current.size() && current[j].key == t.key; ++j) {
                const Touch& u = current[j];
                if (u.fromMove != t.fromMove) continue;  // a manifold and a move: the first kind wins
                for (uint32_t k = 0; k < u.contactCount && contacts.size() - first < kMaxPoints; ++k)
                    contacts.push_back(currentContacts[u.firstContact + k]);
            }
            t.firstContact = first;
            t.contactCount = static_cast<uint32_t>(contacts.size()) - first;
            merged.push_back(t);
            i = j;
        }
        current.swap(merged);
        currentContacts.swap(contacts);
    }

    // Every hook overridden by a behaviour on the collider's object or on its body's object.
    // Worked out again only when one of those component lists changed.
    uint32_t ReceiverHooks(int slot) {
        ColliderRec& r = Rec(slot);
        if (r.hooksStep == stepCount) return r.hooks;
        r.hooksStep = stepCount;
        const GameObject* own = &r.collider->gameObject();
        const GameObject* carrier = nullptr;
        if (r.body >= 0 && Body(r.body).rb != nullptr) carrier = &Body(r.body).rb->gameObject();
        if (carrier == own) carrier = nullptr;
        // Each component's address and class: a component freed and another made at the same
        // address between two steps is still seen when its class differs.
        uint64_t from = 1469598103934665603ull;
        auto mix = [&from](const void* p) {
            from = (from ^ static_cast<uint64_t>(reinterpret_cast<std::uintptr_t>(p))) * 1099511628211ull;
        };
        for (const GameObject* go : {own, carrier}) {
            mix(go);
            if (go == nullptr) continue;
            for (const auto& comp : go->components()) {
                mix(comp.get());
                mix(&comp->type());
            }
        }
        if (from == r.hooksFrom) return r.hooks;
        r.hooksFrom = from;
        r.hooks = 0;
        for (const GameObject* go : {own, carrier}) {
            if (go == nullptr) continue;
            for (const auto& comp : go->components())
                if (const auto* b = dynamic_cast<const Behaviour*>(comp.get()))
                    for (Hook h : {kHookOnTriggerEnter, kHookOnTriggerExit, kHookOnTriggerStay,
                                   kHookOnCollisionEnter, kHookOnCollisionExit})
                        if (b->HasHook(h)) r.hooks |= h;
        }
        return r.hooks;
    }
    bool AnyHook(int slot, uint32_t hooks) { return (ReceiverHooks(slot) & hooks) != 0; }

    void DiffTouches() {
        events.clear();
        eventContacts.clear();
        std::size_t i = 0, j = 0;
        auto copyContacts = [&](Touch t, const std::vector<RawContact>& from) {
            const uint32_t first = static_cast<uint32_t>(eventContacts.size());
            for (uint32_t k = 0; k < t.contactCount; ++k)
                eventContacts.push_back(from[t.firstContact + k]);
            t.firstContact = first;
            return t;
        };
        while (i < active.size() || j < current.size()) {
            if (j >= current.size() || (i < active.size() && active[i].key < current[j].key)) {
                const Touch& t = active[i++];
                if (Live(t.a, t.idA) && Live(t.b, t.idB)) {
                    Touch e = t;
                    e.contactCount = 0;
                    events.push_back({t.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, e});
                }
            } else if (i >= active.size() || current[j].key < active[i].key) {
                const Touch& t = current[j++];
                events.push_back({t.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter,
                                  copyContacts(t, currentContacts)});
            } else if (active[i].trigger != current[j].trigger) {
                // A side's trigger flag flipped while they touch: the old kind of contact ends
                // and the new one begins, so enters and exits still come in pairs.
                Touch e = active[i++];
                e.contactCount = 0;
                events.push_back({e.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, e});
                const Touch& t = current[j++];
                events.push_back({t.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter,
                                  copyContacts(t, currentContacts)});
            } else {
                const Touch& t = current[j++];
                ++i;
                if (t.trigger && (AnyHook(t.a, kHookOnTriggerStay) || AnyHook(t.b, kHookOnTriggerStay))) {
                    Touch e = t;
                    e.contactCount = 0;
                    events.push_back({EventKind::TriggerStay, e});
                }
            }
        }
        active.swap(current);
        activeContacts.swap(currentContacts);
    }

    [[nodiscard]] Vector3 VelocityOf(const Collider& c) const {
        if (const auto* cc = dynamic_cast<const CharacterController*>(&c)) return cc->velocity();
        const Rigidbody* rb = c.attachedRigidbody();
        if (rb == nullptr || rb->slot_ < 0) return Vector3::zero;
        return Body(rb->slot_).preVelocity;
    }

    // Calls `fn` on every running behaviour of the collider's object (and of its body's object
    // when that is another) that overrides `hook`, while both sides stay in the world.
    template <class F>
    void Deliver(const Event& e, int selfSlot, uint32_t selfId, Hook hook, F&& fn) {
        Collider* self = Rec(selfSlot).collider;
        GameObject* targets[2] = {&self->gameObject(), nullptr};
        if (Rigidbody* rb = self->attachedRigidbody(); rb != nullptr && &rb->gameObject() != targets[0])
            targets[1] = &rb->gameObject();
        for (GameObject* go : targets) {
            if (go == nullptr) continue;
            Ref<GameObject> keep(go);
            for (std::size_t k = 0; keep && k < go->components().size(); ++k) {
                auto* b = dynamic_cast<Behaviour*>(go->components()[k].get());
                if (b == nullptr || !b->HasHook(hook) || !b->isActiveAndEnabled() || b->destroying())
                    continue;
                if (!Live(e.touch.a, e.touch.idA) || !Live(e.touch.b, e.touch.idB)) return;
                if (!Live(selfSlot, selfId)) return;
                self->world().Guard(b, HookName(hook), [&] { fn(*b); });
            }
        }
    }

    static const char* HookName(Hook hook) {
        switch (hook) {
            case kHookOnTriggerEnter:
                return "OnTriggerEnter";
            case kHookOnTriggerStay:
                return "OnTriggerStay";
            case kHookOnTriggerExit:
                return "OnTriggerExit";
            case kHookOnCollisionEnter:
                return "OnCollisionEnter";
            default:
                return "OnCollisionExit";
        }
    }

    Collision MakeCollision(const Event& e, bool sideA) {
        const Touch& t = e.touch;
        Collider* self = Rec(sideA ? t.a : t.b).collider;
        Collider* other = Rec(sideA ? t.b : t.a).collider;
        Collision c;
        c.collider = other;
        c.rigidbody = other->attachedRigidbody();
        if (e.kind == EventKind::CollisionEnter) c.relativeVelocity = VelocityOf(*other) - VelocityOf(*self);
        c.contacts.reserve(t.contactCount);
        for (uint32_t k = 0; k < t.contactCount; ++k) {
            const RawContact& rc = eventContacts[t.firstContact + k];
            c.contacts.push_back(
                {rc.point, sideA ? rc.normal : rc.normal * -1.0f, rc.separation, self, other});
        }
        return c;
    }

    void Dispatch() {
        // Copies are taken: callbacks may add or remove colliders, which edits the records.
        dispatching = true;
        for (std::size_t i = 0; i < events.size(); ++i) {
            const Event e = events[i];
            for (int side = 0; side < 2; ++side) {
                if (!Live(e.touch.a, e.touch.idA) || !Live(e.touch.b, e.touch.idB)) break;
                const int selfSlot = side == 0 ? e.touch.a : e.touch.b;
                const uint32_t selfId = side == 0 ? e.touch.idA : e.touch.idB;
                const int otherSlot = side == 0 ? e.touch.b : e.touch.a;
                Collider* other = Rec(otherSlot).collider;
                if (Rec(selfSlot).collider->destroying() || other->destroying()) break;
                Ref<Collider> otherRef(other);
                switch (e.kind) {
                    case EventKind::TriggerEnter:
                        Deliver(e, selfSlot, selfId, kHookOnTriggerEnter, [&](Behaviour& b) {
                            if (otherRef) b.OnTriggerEnter(*otherRef);
                        });
                        break;
                    case EventKind::TriggerStay:
                        Deliver(e, selfSlot, selfId, kHookOnTriggerStay, [&](Behaviour& b) {
                            if (otherRef) b.OnTriggerStay(*otherRef);
                        });
                        break;
                    case EventKind::TriggerExit:
                        Deliver(e, selfSlot, selfId, kHookOnTriggerExit, [&](Behaviour& b) {
                            if (otherRef) b.OnTriggerExit(*otherRef);
                        });
                        break;
                    case EventKind::CollisionEnter: {
                        if (!AnyHook(selfSlot, kHookOnCollisionEnter)) break;
                        const Collision c = MakeCollision(e, side == 0);
                        Deliver(e, selfSlot, selfId, kHookOnCollisionEnter,
                                [&](Behaviour& b) { b.OnCollisionEnter(c); });
                        break;
                    }
                    case EventKind::CollisionExit: {
                        if (!AnyHook(selfSlot, kHookOnCollisionExit)) break;
                        const Collision c = MakeCollision(e, side == 0);
                        Deliver(e, selfSlot, selfId, kHookOnCollisionExit,
                                [&](Behaviour& b) { b.OnCollisionExit(c); });
                        break;
                    }
                }
            }
        }
        events.clear();
        dispatching = false;
    }

    // ---------------------------------------------------------------- queries

    // Frame and size of a placed collider's shape, for inside tests and debug lines.
    [[nodiscard]] btTransform WorldFrame(const ColliderRec& r) const {
        if (r.object) return r.object->getWorldTransform();
        const BodyRec& b = Body(r.body);
        const auto it = std::find(b.children.begin(), b.children.end(), &r - colliders.data());
        const int index = static_cast<int>(it - b.children.begin());
        if (b.compound && index < b.compound->getNumChildShapes() &&
            b.body->getCollisionShape() == b.compound.get())
            return b.body->getWorldTransform() * b.compound->getChildTransform(index);
        return b.body->getWorldTransform();
    }

    [[nodiscard]] bool Inside(const ColliderRec& r, const Vector3& point) const {
        const btVector3 p = WorldFrame(r).inverse() * ToBt(point);
        const Vector3& e = r.key.extents;
        switch (r.key.kind) {
            case kBox:
                return std::fabs(p.x()) < e.x && std::fabs(p.y()) < e.y && std::fabs(p.z()) < e.z;
            case kSphere:
                return p.length2() < e.x * e.x;
            case kCapsule:
            case kController: {
                const int axis = r.key.kind == kController ? 1 : r.key.axis;
                const float radius = r.key.kind == kController ? e.x : e[(axis + 1) % 3];
                const float half = std::max(0.0f, e[axis] - radius);
                btVector3 q(0, 0, 0);  // the nearest point of the core segment
                q[axis] = std::clamp(static_cast<float>(p[axis]), -half, half);
                return (p - q).length2() < radius * radius;
            }
            default:
                return false;
        }
    }

    [[nodiscard]] bool Accept(int slot, int layerMask, bool triggers) const {
        if (slot < 0 || static_cast<std::size_t>(slot) >= colliders.size()) return false;
        const ColliderRec& r = Rec(slot);
        if (r.collider == nullptr || r.placement == Placement::None) return false;
        if (r.key.trigger && !triggers) return false;
        const int layer = r.collider->gameObject().layer();
        return layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0;
    }

    struct RayCallback : btCollisionWorld::RayResultCallback {
        const Impl* impl = nullptr;
        int layerMask = -1;
        bool triggers = true;
        bool all = false;
        Vector3 origin;
        Vector3 direction;
        float length = 0;
        std::vector<RaycastHit>* out = nullptr;
        RaycastHit best;
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            int child = -1;
            if (r.m_localShapeInfo != nullptr) child = r.m_localShapeInfo->m_triangleIndex;
            const int slot = impl->SlotOf(r.m_collisionObject, child);
            if (!impl->Accept(slot, layerMask, triggers)) return m_closestHitFraction;
            const ColliderRec& rec = impl->Rec(slot);
            if (impl->Inside(rec, origin)) return m_closestHitFraction;  // rays leave shapes unseen
            btVector3 n = r.m_hitNormalLocal;
            if (!normalInWorldSpace) n = r.m_collisionObject->getWorldTransform().getBasis() * n;
            RaycastHit hit;
            hit.distance = r.m_hitFraction * length;
            hit.point = origin + direction * hit.distance;
            hit.normal = FromBt(n.length2() > 0 ? n.normalized() : n);
            hit.collider = rec.collider;
            m_collisionObject = r.m_collisionObject;
            if (all) {
                out->push_back(hit);
                return m_closestHitFraction;
            }
            if (r.m_hitFraction < m_closestHitFraction) {
                m_closestHitFraction = r.m_hitFraction;
                best = hit;
            }
            return m_closestHitFraction;
        }
    };

    bool Triggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::Collide ||
               (q == QueryTriggerInteraction::UseGlobal && owner.queriesHitTriggers);
    }

    bool Ray(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
             QueryTriggerInteraction q, bool all, RaycastHit* hit, std::vector<RaycastHit>* hits) {
        if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance) || maxDistance <= 0)
            return false;
        const Vector3 dir = direction.normalized();
        if (dir.sqrMagnitude() < 0.5f) return false;
        FlushPending();
        const float length = std::min(maxDistance, kFarthest);
        RayCallback cb;
        cb.m_collisionFilterGroup = kGroupAll;
        cb.impl = this;
        cb.layerMask = layerMask;
        cb.triggers = Triggers(q);
        cb.all = all;
        cb.origin = origin;
        cb.direction = dir;
        cb.length = length;
        cb.out = hits;
        dynamics.rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
        if (all) {
            std::stable_sort(hits->begin(), hits->end(), [](const RaycastHit& a, const RaycastHit& b) {
                return a.distance < b.distance;
            });
            return !hits->empty();
        }
        if (cb.best.collider == nullptr) return false;
        if (hit != nullptr) *hit = cb.best;
        return true;
    }

    struct OverlapCallback : btCollisionWorld::ContactResultCallback {
        const Impl* impl = nullptr;
        const btCollisionObject* probe = nullptr;
        int layerMask = -1;
        bool triggers = true;
        std::vector<int> slots;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            if (cp.getDistance() > 0) return 0;
            const bool firstIsProbe = w0->getCollisionObject() == probe;
            const btCollisionObject* o = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
            const int slot = impl->SlotOf(o, firstIsProbe ? index1 : index0);
            if (impl->Accept(slot, layerMask, triggers) &&
                std::find(slots.begin(), slots.end(), slot) == slots.end())
                slots.push_back(slot);
            return 0;
        }
    };

    std::vector<Collider*> Overlap(const Vector3& center, float radius, int layerMask,
                                   QueryTriggerInteraction q) {
        std::vector<Collider*> out;
        if (!IsFinite(center) || std::isnan(radius)) return out;
        FlushPending();
        btSphereShape sphere(std::max(radius, 1e-4f));
        btCollisionObject probe;
        probe.setCollisionShape(&sphere);
        probe.setWorldTransform(Pose(center, Quaternion::identity()));
        OverlapCallback cb;
        cb.m_collisionFilterGroup = kGroupAll;
        cb.impl = this;
        cb.probe = &probe;
        cb.layerMask = layerMask;
        cb.triggers = Triggers(q);
        dynamics.contactTest(&probe, cb);
        std::sort(cb.slots.begin(), cb.slots.end(), [this](int a, int b) { return Rec(a).id < Rec(b).id; });
        for (int slot : cb.slots)
            out.push_back(Rec(slot).collider);
        return out;
    }

    // ---------------------------------------------------------------- character controllers

    struct SweepCallback : btCollisionWorld::ConvexResultCallback {
        const Impl* impl = nullptr;
        const ColliderRec* mover = nullptr;
        btVector3 direction;
        int slot = -1;
        btVector3 normal;
        btVector3 point;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (o == mover->object.get()) return false;
            return !impl->IsTriggerObject(*o);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            int child = -1;
            if (r.m_localShapeInfo != nullptr) child = r.m_localShapeInfo->m_triangleIndex;
            const int s = impl->SlotOf(r.m_hitCollisionObject, child);
            if (s < 0) return m_closestHitFraction;
            const ColliderRec& rec = impl->Rec(s);
            if (rec.collider == nullptr || rec.key.trigger || SameRig(*rec.collider, *mover->collider))
                return m_closestHitFraction;
            if (impl->IsIgnored(rec.id, mover->id)) return m_closestHitFraction;
            btVector3 n = r.m_hitNormalLocal;
            if (!normalInWorldSpace) n = r.m_hitCollisionObject->getWorldTransform().getBasis() * n;
            if (n.dot(direction) > -1e-4f) return m_closestHitFraction;  // moving away from it
            if (r.m_hitFraction < m_closestHitFraction) {
                m_closestHitFraction = r.m_hitFraction;
                slot = s;
                normal = n;
                point = r.m_hitPointLocal;
            }
            return m_closestHitFraction;
        }
    };

    struct SweepHit {
        bool hit = false;
        float distance = 0;
        int slot = -1;
        Vector3 normal;
        Vector3 point;
    };

    SweepHit Sweep(const ColliderRec& r, const Vector3& from, const Vector3& dir, float length) {
        SweepCallback cb;
        cb.impl = this;
        cb.mover = &r;
        cb.direction = ToBt(dir);
        cb.m_collisionFilterGroup = kGroupAll;
        cb.m_collisionFilterMask = kGroupAll;
        const btTransform a = Pose(from, Quaternion::identity());
        const btTransform b = Pose(from + dir * length, Quaternion::identity());
        dynamics.convexSweepTest(r.shape.get(), a, b, cb, 0);
        SweepHit h;
        if (cb.slot < 0) return h;
        h.hit = true;
        h.distance = cb.m_closestHitFraction * length;
        h.slot = cb.slot;
        h.normal = FromBt(cb.normal.length2() > 0 ? cb.normal.normalized() : btVector3(0, 1, 0));
        h.point = FromBt(cb.point);
        return h;
    }

    struct PushCallback : btCollisionWorld::ContactResultCallback {
        const Impl* impl = nullptr;
        const ColliderRec* mover = nullptr;
        btVector3 push{0, 0, 0};
        float deepest = 0;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            const float d = cp.getDistance();
            if (d > -1e-4f) return 0;
            const bool moverFirst = w0->getCollisionObject() == mover->object.get();
            const btCollisionObject* o = moverFirst ? w1->getCollisionObject() : w0->getCollisionObject();
            if (impl->IsTriggerObject(*o)) return 0;
            const int s = impl->SlotOf(o, moverFirst ? index1 : index0);
            if (s < 0) return 0;
            const ColliderRec& rec = impl->Rec(s);
            if (rec.collider == nullptr || SameRig(*rec.collider, *mover->collider)) return 0;
            if (impl->IsIgnored(rec.id, mover->id)) return 0;
            const btVector3 n = moverFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            push += n * -d;
            deepest = std::min(deepest, d);
            return 0;
        }
    };

    // Out of whatever the capsule starts inside (a body moved into it, a spawn in a wall).
    void Unstick(ColliderRec& r, Vector3& pos) {
        for (int i = 0; i < 4; ++i) {
            r.object->setWorldTransform(Pose(pos, Quaternion::identity()));
            PushCallback cb;
            cb.impl = this;
            cb.mover = &r;
            cb.m_collisionFilterGroup = kGroupAll;
            cb.m_collisionFilterMask = kGroupAll;
            dynamics.contactTest(r.object.get(), cb);
            if (cb.deepest > -1e-4f) return;
            pos += FromBt(cb.push);
        }
    }

    // What a move met, kept until the next step. No more points for one collider than a pair
    // reports: moves made while no step runs (time scale 0) must not pile up.
    static void AddMoveHit(ColliderRec& r, const MoveHit& hit) {
        std::size_t same = 0;
        for (const MoveHit& h : r.moveHits)
            if (h.slot == hit.slot && h.id == hit.id && ++same >= kMaxPoints) return;
        r.moveHits.push_back(hit);
    }

    enum class Pass { Up, Side, Down };

    // Moves the capsule by `delta`, stopping `skin` short of what it meets and sliding along
    // it, at most four times; what it meets is added to the controller's touches and flags.
    void Slide(ColliderRec& r, Vector3& pos, Vector3 delta, Pass pass, float skin, float walkable,
               int& flags) {
        for (int iteration = 0; iteration < 4; ++iteration) {
            const float len = delta.magnitude();
            if (len < 1e-6f) return;
            const Vector3 dir = delta / len;
            const SweepHit h = Sweep(r, pos, dir, len + skin);
            if (!h.hit) {
                pos += delta;
                return;
            }
            const float travel = std::clamp(h.distance - skin, 0.0f, len);
            pos += dir * travel;
            AddMoveHit(r, {h.slot, Rec(h.slot).id, h.point, h.normal});
            const bool ground = h.normal.y >= walkable;
            if (ground) {
                flags |= kCollidedBelow;
            } else if (h.normal.y < -0.5f) {
                flags |= kCollidedAbove;
            } else {
                flags |= kCollidedSides;
            }
            if (travel >= len - 1e-6f) return;
            if (pass == Pass::Up) return;
            if (pass == Pass::Down && ground) return;  // standing: no creeping down slopes
            Vector3 n = h.normal;
            if (pass == Pass::Side && !ground) {
                // A wall or a slope too steep: slide along it, never up it.
                n = Vector3{n.x, 0, n.z}.normalized();
                if (n.sqrMagnitude() < 0.5f) return;
            }
            Vector3 rest = delta - dir * travel;
            rest -= n * Vector3::Dot(rest, n);
            if (Vector3::Dot(rest, delta) <= 0) return;  // it would turn back: stop instead
            delta = rest;
        }
    }
};

// ------------------------------------------------------------------------------ PhysicsWorld

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::AddCollider(Collider& collider) {
    Impl& I = *impl_;
    if (collider.slot_ >= 0 || collider.gameObject().isTemplate()) return;
    const int slot = Impl::Allocate(I.colliders, I.freeColliders);
    Impl::ColliderRec& r = I.Rec(slot);
    r = Impl::ColliderRec{};
    r.collider = &collider;
    r.controller = dynamic_cast<CharacterController*>(&collider);
    r.id = I.nextId++;
    collider.slot_ = slot;
    I.MarkPending(slot);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    Impl& I = *impl_;
    const int slot = collider.slot_;
    if (slot < 0 || static_cast<std::size_t>(slot) >= I.colliders.size() || I.Rec(slot).collider != &collider)
        return;
    I.Unplace(slot);
    const uint32_t id = I.Rec(slot).id;
    I.DropPairs(id);
    std::erase_if(I.ignored, [id](const auto& p) { return p.first == id || p.second == id; });
    I.Rec(slot) = Impl::ColliderRec{};
    I.freeColliders.push_back(slot);
    collider.slot_ = -1;
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    Impl& I = *impl_;
    if (body.slot_ >= 0 || body.gameObject().isTemplate()) return;
    const int slot = Impl::Allocate(I.bodies, I.freeBodies);
    Impl::BodyRec& b = I.Body(slot);
    b = Impl::BodyRec{};
    b.rb = &body;
    b.id = I.nextId++;
    b.kinematic = body.isKinematic;
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, nullptr);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(slot);
    b.body->setUserIndex2(kObjBody);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);  // each body keeps its own
    b.body->setSleepingThresholds(0.1f, 0.1f);
    b.body->setFriction(0.6f);
    b.body->setRollingFriction(0.0f);
    body.slot_ = slot;
    body.currentPosition_ = body.previousPosition_ = body.transform().position();
    body.currentRotation_ = body.previousRotation_ = body.transform().rotation();
    I.ReplaceBelow(body.gameObject());
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    Impl& I = *impl_;
    const int slot = body.slot_;
    if (slot < 0 || static_cast<std::size_t>(slot) >= I.bodies.size() || I.Body(slot).rb != &body) return;
    for (Impl::JointRec& j : I.joints) {
        if (j.constraint && (j.bodyA == slot || j.bodyB == slot)) {
            I.dynamics.removeConstraint(j.constraint.get());
            j.constraint.reset();
            j.bodyA = j.bodyB = -1;
        }
    }
    Impl::BodyRec& b = I.Body(slot);
    for (int child : std::vector<int>(b.children))
        I.Replace(child);
    for (int trigger : std::vector<int>(b.triggers))
        I.Replace(trigger);
    if (b.inWorld) I.dynamics.removeRigidBody(b.body.get());
    I.Body(slot) = Impl::BodyRec{};
    I.freeBodies.push_back(slot);
    body.slot_ = -1;
}

void PhysicsWorld::AddJoint(HingeJoint& joint) {
    Impl& I = *impl_;
    if (joint.slot_ >= 0 || joint.gameObject().isTemplate()) return;
    const int slot = Impl::Allocate(I.joints, I.freeJoints);
    I.joints[static_cast<std::size_t>(slot)] = Impl::JointRec{};
    I.joints[static_cast<std::size_t>(slot)].joint = &joint;
    I.joints[static_cast<std::size_t>(slot)].id = I.nextId++;
    joint.slot_ = slot;
}

void PhysicsWorld::RemoveJoint(HingeJoint& joint) {
    Impl& I = *impl_;
    const int slot = joint.slot_;
    if (slot < 0 || static_cast<std::size_t>(slot) >= I.joints.size()) return;
    Impl::JointRec& j = I.joints[static_cast<std::size_t>(slot)];
    if (j.joint != &joint) return;
    if (j.constraint) I.dynamics.removeConstraint(j.constraint.get());
    j = Impl::JointRec{};
    I.freeJoints.push_back(slot);
    joint.slot_ = -1;
}

float PhysicsWorld::HingeAngle(const HingeJoint& joint) const {
    const Impl& I = *impl_;
    if (joint.slot_ < 0) return 0;
    const Impl::JointRec& j = I.joints[static_cast<std::size_t>(joint.slot_)];
    if (!j.constraint) return 0;
    return (const_cast<btHingeConstraint&>(*j.constraint).getHingeAngle() - j.zero) * 180.0f /
           3.14159265358979f;
}

void PhysicsWorld::ObjectRemoved(GameObject& object) {
    // Normally each component has left already (switched off on removal); this is the net.
    for (const auto& c : object.components()) {
        if (auto* col = dynamic_cast<Collider*>(c.get()); col != nullptr && col->slot_ >= 0)
            RemoveCollider(*col);
        if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb != nullptr && rb->slot_ >= 0) RemoveBody(*rb);
        if (auto* j = dynamic_cast<HingeJoint*>(c.get()); j != nullptr && j->slot_ >= 0) RemoveJoint(*j);
    }
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& I = *impl_;
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    if (!(dt > 0)) return;
    ++I.stepCount;
    I.SyncBefore(dt);
    const auto t1 = Clock::now();
    I.dynamics.stepSimulation(dt, 0, dt);
    const auto t2 = Clock::now();
    I.SyncAfter(dt);
    I.GatherContacts(dt);
    I.DiffTouches();
    I.Dispatch();
    const auto t3 = Clock::now();
    auto micros = [](auto d) { return std::chrono::duration<double, std::micro>(d).count(); };
    stats_.totalMicros = micros(t3 - t0);
    stats_.engineMicros = micros(t1 - t0) + micros(t3 - t2);
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    if (!IsFinite(gravity)) {
        world_.log().Warning("Physics gravity " + Text(gravity) + " is not finite; ignored");
        return;
    }
    gravity_ = gravity;
}

void PhysicsWorld::AfterLateUpdate() {
    if (drawColliderLines) DrawColliders();
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return impl_->Ray(origin, direction, maxDistance, layerMask, triggers, false, hit, nullptr);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    impl_->Ray(origin, direction, maxDistance, layerMask, triggers, true, nullptr, &hits);
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    return impl_->Overlap(center, radius, layerMask, triggers);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    Impl& I = *impl_;
    const int slotA = I.SlotIn(a), slotB = I.SlotIn(b);
    if (slotA < 0 || slotB < 0 || &a == &b) {
        world_.log().Warning(
            "IgnoreCollision needs two different colliders of this world that are switched on");
        return;
    }
    const auto key = std::minmax(I.Rec(slotA).id, I.Rec(slotB).id);
    const std::pair<uint32_t, uint32_t> pair(key.first, key.second);
    const bool has = I.IsIgnored(pair.first, pair.second);
    if (ignore && !has) I.ignored.push_back(pair);
    if (!ignore && has) std::erase(I.ignored, pair);
    // Existing broadphase pairs were made under the old rule: make them again.
    for (int slot : {slotA, slotB}) {
        Impl::ColliderRec& r = I.Rec(slot);
        btCollisionObject* o = r.object ? r.object.get() : nullptr;
        if (o == nullptr && r.placement == Placement::Child) o = I.Body(r.body).body.get();
        if (o != nullptr && o->getBroadphaseHandle() != nullptr)
            I.dynamics.getPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), &I.dispatcher);
    }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    const int slotA = impl_->SlotIn(a), slotB = impl_->SlotIn(b);
    if (slotA < 0 || slotB < 0) return false;
    return impl_->IsIgnored(impl_->Rec(slotA).id, impl_->Rec(slotB).id);
}

int PhysicsWorld::MoveController(CharacterController& cc, const Vector3& asked) {
    Impl& I = *impl_;
    if (!IsFinite(asked)) {
        world_.log().Warning(cc.DebugName() + ": Move by " + Text(asked) + " ignored");
        return kCollidedNone;
    }
    // Cut like a ray: a finite move can still carry the capsule past what floats hold.
    Vector3 motion = asked;
    for (int axis = 0; axis < 3; ++axis)
        motion[axis] = std::clamp(motion[axis], -kFarthest, kFarthest);
    if (motion.magnitude() > kFarthest) motion = motion.normalized() * kFarthest;
    if (cc.slot_ < 0) return kCollidedNone;  // switched off: it does not move
    I.FlushPending();
    Impl::ColliderRec& r = I.Rec(cc.slot_);
    if (r.placement != Placement::Controller || !r.object) return kCollidedNone;
    const float dt = world_.time().deltaTime();
    if (motion.magnitude() < std::max(0.0f, cc.minMoveDistance)) {
        cc.velocity_ = Vector3::zero;
        return kCollidedNone;
    }
    Transform& t = cc.transform();
    const Vector3 start = t.TransformPoint(cc.center);
    if (!IsFinite(start)) return kCollidedNone;
    Vector3 pos = start;
    // Settings that are not numbers are used as their defaults (logged when the shape is built).
    const float skin =
        std::clamp(std::isnan(cc.skinWidth) ? CharacterController::kDefaultSkinWidth : cc.skinWidth, 1e-4f,
                   r.key.extents.x);
    const float slope = std::isnan(cc.slopeLimit) ? CharacterController::kDefaultSlopeLimit : cc.slopeLimit;
    const float walkable = std::cos(std::clamp(slope, 0.0f, 90.0f) * 3.14159265358979f / 180.0f) - 1e-4f;
    int flags = kCollidedNone;
    r.moved = true;
    I.Unstick(r, pos);

    const Vector3 side{motion.x, 0, motion.z};
    const bool sideways = side.sqrMagnitude() > 1e-12f;
    float lift = 0;
    if (sideways && cc.stepOffset > 0) {
        // Up by the step height first, so that the side move passes over low steps.
        const float before = pos.y;
        const std::size_t hitsBefore = r.moveHits.size();
        int ignoredFlags = 0;
        I.Slide(r, pos, {0, std::min(cc.stepOffset, 2 * r.key.extents.y), 0}, Impl::Pass::Up, skin, walkable,
                ignoredFlags);
        lift = pos.y - before;
        r.moveHits.resize(hitsBefore);  // a ceiling met while lifting is no touch
    }
    if (motion.y > 0) I.Slide(r, pos, {0, motion.y, 0}, Impl::Pass::Up, skin, walkable, flags);
    if (sideways) I.Slide(r, pos, side, Impl::Pass::Side, skin, walkable, flags);
    const float down = lift + std::max(0.0f, -motion.y);
    if (down > 0) {
        I.Slide(r, pos, {0, -down, 0}, Impl::Pass::Down, skin, walkable, flags);
    }
    Vector3 moved = t.position() + (pos - start);
    if (!IsFinite(pos) || !IsFinite(moved)) {  // at the edge of what floats hold: stay put
        world_.log().Warning(cc.DebugName() + ": Move by " + Text(asked) + " would leave the world; ignored");
        pos = start;
        moved = t.position();
        flags = kCollidedNone;
    }
    r.object->setWorldTransform(Pose(pos, Quaternion::identity()));
    r.pos = pos;
    r.rot = Quaternion::identity();
    t.SetPosition(moved);
    cc.flags_ = flags;
    cc.grounded_ = (flags & kCollidedBelow) != 0;
    cc.velocity_ = dt > 0 ? (pos - start) / dt : Vector3::zero;
    return flags;
}

void PhysicsWorld::DrawColliders(const Color& statics, const Color& bodies, const Color& triggers) {
    Impl& I = *impl_;
    auto& lines = world_.GetSystem<DebugDraw>();
    if (!lines.enabled()) return;
    I.FlushPending();
    for (const Impl::ColliderRec& r : I.colliders) {
        if (r.collider == nullptr || r.placement == Placement::None) continue;
        const Color color = r.key.trigger ? triggers : (r.placement == Placement::Static ? statics : bodies);
        const btTransform frame = I.WorldFrame(r);
        auto at = [&](const Vector3& local) { return FromBt(frame * ToBt(local)); };
        const Vector3& e = r.key.extents;
        if (r.key.kind == kBox) {
            for (int axis = 0; axis < 3; ++axis) {
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                for (int corner = 0; corner < 4; ++corner) {
                    Vector3 a, b;
                    a[u] = b[u] = (corner & 1) ? e[u] : -e[u];
                    a[v] = b[v] = (corner & 2) ? e[v] : -e[v];
                    a[axis] = -e[axis];
                    b[axis] = e[axis];
                    lines.AddLine(at(a), at(b), color);
                }
            }
            continue;
        }
        // Round shapes: a ring about each axis for spheres; rings at both ends and four
        // side lines for capsules.
        const int axis = r.key.kind == kSphere ? 1 : (r.key.kind == kController ? 1 : r.key.axis);
        const float radius = r.key.kind == kSphere ? e.x : e[(axis + 1) % 3];
        const float half = r.key.kind == kSphere ? 0.0f : std::max(0.0f, e[axis] - radius);
        constexpr int kSegments = 16;
        auto ring = [&](int normalAxis, float offset) {
            const int u = (normalAxis + 1) % 3, v = (normalAxis + 2) % 3;
            for (int s = 0; s < kSegments; ++s) {
                const float a0 = 6.2831853f * static_cast<float>(s) / kSegments;
                const float a1 = 6.2831853f * static_cast<float>(s + 1) / kSegments;
                Vector3 p0, p1;
                p0[normalAxis] = p1[normalAxis] = offset;
                p0[u] = radius * std::cos(a0);
                p0[v] = radius * std::sin(a0);
                p1[u] = radius * std::cos(a1);
                p1[v] = radius * std::sin(a1);
                lines.AddLine(at(p0), at(p1), color);
            }
        };
        if (r.key.kind == kSphere) {
            ring(0, 0);
            ring(1, 0);
            ring(2, 0);
            continue;
        }
        ring(axis, half);
        ring(axis, -half);
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int s = 0; s < 4; ++s) {
            Vector3 a;
            a[s < 2 ? u : v] = (s % 2 == 0) ? radius : -radius;
            Vector3 b = a;
            a[axis] = -half;
            b[axis] = half;
            lines.AddLine(at(a), at(b), color);
        }
    }
}

}  // namespace ff
