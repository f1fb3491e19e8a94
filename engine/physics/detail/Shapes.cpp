// Collider records: their shapes, and where each takes its place in the Bullet world (static,
// part of a body, a trigger riding on one, or a controller's capsule).
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/PhysicsState.h"

namespace ff {

using namespace detail;

namespace {

// `kind` is the collider's known shape kind, or -1 to work it out; `scale` the known scale,
// when the transform has not changed since it was worked out. Inline: it runs for every
// collider at every step.
inline ShapeKey KeyOf(const Collider& c, const CharacterController* cc, int kind = -1,
                      const Vector3* scale = nullptr) {
    // A given kind or scale must match the collider: kind decides a static_cast, and scale is used
    // as it stands. Without a kind, dynamic_casts find it, and a class none of them matches keeps
    // the default kind.
    ShapeKey k;
    if (scale != nullptr) {
        k.scale = *scale;
    } else {
        const Vector3 s = c.transform().lossyScale();
        k.scale = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    }
    k.extents = c.ScaledExtents(k.scale);
    k.center = c.center;
    // A controller counts as solid whatever its isTrigger says.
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

// The raw settings a key of this kind is worked out from (see ColliderRec::Settings).
inline ColliderRec::Settings SettingsOf(const Collider& c, int kind) {
    // Holds the fields as they stand on the collider, before clamping and scaling, so that a plain
    // comparison shows a change. A capsule of radius 0.5 and height 2 is stored as {0.5, 2, 0}.
    ColliderRec::Settings s;
    s.center = c.center;
    s.trigger = c.isTrigger;
    switch (kind) {
        case kBox:
            s.size = static_cast<const BoxCollider&>(c).size;
            break;
        case kSphere:
            s.size.x = static_cast<const SphereCollider&>(c).radius;
            break;
        case kCapsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            s.size = {cap.radius, cap.height, 0};
            s.direction = cap.direction;
            break;
        }
        case kController: {
            const auto& cc = static_cast<const CharacterController&>(c);
            s.size = {cc.radius, cc.height, 0};
            break;
        }
        default:
            break;
    }
    return s;
}

// Extents are half sizes with the scale already in them. Shapes are centred on their own origin;
// the object or body holding them gives the pose.
std::unique_ptr<btConvexShape> MakeShape(const ShapeKey& k) {
    const Vector3& e = k.extents;
    switch (k.kind) {
        case kBox: {
            // The margin is a tenth of the smallest half size, but at most 0.04: half sizes {1,
            // 0.2, 1} give 0.02, and {1, 1, 1} stop at 0.04.
            auto box = std::make_unique<btBoxShape>(ToBt(e));
            // The default margin would round small boxes away.
            box->setMargin(std::min(0.04f, 0.1f * std::min({e.x, e.y, e.z})));
            return box;
        }
        case kSphere:
            return std::make_unique<btSphereShape>(e.x);
        case kCapsule: {
            const float r = e[(k.axis + 1) % 3];
            // Bullet's capsule height leaves out the round caps. A half height of 1 with radius
            // 0.5 gives 2 * (1 - 0.5) = 1, and a capsule shorter than its width gives 0, which is
            // a plain sphere.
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

}  // namespace

// Bad sizes are used clamped; say so once per build of the shape.
void PhysicsWorld::Impl::ReportBadSize(const Collider& c) const {
    std::string problem;  // every bad setting, in one line
    auto add = [&problem](const std::string& what) { problem += (problem.empty() ? "" : "; ") + what; };
    auto check = [&add](const char* what, float v) {
        if (v != Collider::UsableSize(v))
            add(std::string(what) + " " + LogText(v) + " is not a size between " +
                LogText(Collider::kMinSize) + " and " + LogText(Collider::kMaxSize) + ", using " +
                LogText(Collider::UsableSize(v)));
    };
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        if (!(box->size == box->usedSize()))
            add("size " + LogText(box->size) + " has an axis that is not a usable size; using " +
                LogText(box->usedSize()));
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
            add("skinWidth is not a number; using " + LogText(CharacterController::kDefaultSkinWidth));
        if (std::isnan(cc->slopeLimit))
            add("slopeLimit is not a number; using " + LogText(CharacterController::kDefaultSlopeLimit));
    }
    if (!problem.empty()) owner.world_.log().Warning(c.DebugName() + ": " + problem);
}

// Undoes Place for whichever placement the slot has, so that it can be placed anew or erased. The
// shape and object are freed, while the collider and id stay in the record. A slot that is not
// placed only has its hooks and leftovers cleared.
void PhysicsWorld::Impl::Unplace(int slot) {
    ColliderRec& r = Rec(slot);
    ForgetHooks(slot);
    switch (r.placement) {
        case Placement::None:
            break;
        case Placement::Static:
            // Balances the AddWatcher in Place. The transform is not touched when the collider is
            // being destroyed.
            if (!r.collider->destroying_) r.collider->transform().RemoveWatcher();
            // Bodies resting here may be asleep and would hang in the air once their support is
            // gone. The search needs the object's shape and transform, so it comes before they are
            // freed.
            WakeBodiesAround(*r.object);
            dynamics.removeCollisionObject(r.object.get());
            break;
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
            NoteChildren(b);
            // The body is rebuilt only at the next FlushPending, so taking off several children
            // costs one rebuild.
            b.dirty = true;
            break;
        }
    }
    r.object.reset();
    r.shape.reset();
    if (r.placement != Placement::None) followedStale = true;
    r.placement = Placement::None;
    r.body = -1;
}

// Placement is put off until FlushPending, so several changes to one collider cost one Place. The
// flag keeps a waiting slot from being queued twice.
void PhysicsWorld::Impl::MarkPending(int slot) {
    ColliderRec& r = Rec(slot);
    if (r.pending) return;
    r.pending = true;
    pending.push_back(slot);
}

// Expects a slot with nothing placed: a new one, or one fresh from Unplace. It records key, pose
// and settings, builds the shape and then picks the placement. Solid colliders on a body become
// its children, triggers on a body get an object of their own, controllers ignore bodies, and the
// rest are static.
void PhysicsWorld::Impl::Place(int slot) {
    ColliderRec& r = Rec(slot);
    ForgetHooks(slot);
    Collider& c = *r.collider;
    r.key = KeyOf(c, r.controller);
    if (r.key.kind < 0) return;  // a collider class this world has no shape for
    FrameOf(c, r.controller != nullptr, r.pos, r.rot);
    r.seen = r.transform->changeCount();
    r.settings = SettingsOf(c, r.key.kind);
    if (!FinitePose(r.pos, r.rot)) {
        // Bullet must never see it; it is tried again each step until the pose is sane.
        if (!r.offWorld)
            owner.world_.log().Warning(c.DebugName() + ": its pose is not finite; left out of the world");
        // Placement stays None, and this flag is what makes RefreshShape queue the slot again. It
        // also holds the warning to one for each spell off the world.
        r.offWorld = true;
        return;
    }
    r.offWorld = false;
    ReportBadSize(c);
    r.shape = MakeShape(r.key);
    r.shape->setUserIndex(slot);
    Rigidbody* rb = r.controller != nullptr ? nullptr : c.attachedRigidbody();
    // A body without a slot has no record to join, so the collider is placed as if it had no body.
    if (rb != nullptr && rb->slot_ < 0) rb = nullptr;
    if (rb != nullptr && !r.key.trigger) {
        // A child gets no collision object. The body is marked dirty and takes the shape in when
        // FlushPending rebuilds it.
        r.placement = Placement::Child;
        r.body = rb->slot_;
        BodyRec& b = Body(r.body);
        b.children.push_back(slot);
        NoteChildren(b);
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
        // Asleep like the world's own static bodies: a resting body on it then costs no
        // contact test until something wakes it.
        if (!r.key.trigger) object->setActivationState(ISLAND_SLEEPING);
        // Statics are left out of the followed list, so RefreshShapes learns of their moves only
        // through the count of watched changes.
        c.transform().AddWatcher();
        followedStale = true;
    }
    if (r.key.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setUserIndex3(r.placement == Placement::BodyTrigger ? r.body : -1);  // BodyOf
    r.object = std::move(object);
    dynamics.addCollisionObject(r.object.get(), group, mask);
}

void PhysicsWorld::Impl::Replace(int slot) {
    Unplace(slot);
    MarkPending(slot);
}

// Colliders below a body that came or went look for their owner again.
void PhysicsWorld::Impl::ReplaceBelow(GameObject& go) {
    for (Collider* c : go.GetComponentsInChildren<Collider>(true))
        if (c->slot_ >= 0) Replace(c->slot_);
}

// Places the whole queue before rebuilding bodies, so a body that gained several children is
// rebuilt once, with all of them.
void PhysicsWorld::Impl::FlushPending() {
    // Index loop: placing never adds to the list, but a body rebuild below might.
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const int slot = pending[i];
        ColliderRec& r = Rec(slot);
        // An entry can outlive its collider, and a reused slot can be listed twice. The flag lets
        // a slot through once.
        if (r.collider == nullptr || !r.pending) continue;
        r.pending = false;
        Place(slot);
    }
    pending.clear();
    for (auto b = bodies.begin(); b != bodies.end(); ++b)
        if (b->dirty) RebuildBody(static_cast<int>(b.index()));
}

// Brings the world in line with the scene. While neither change count has moved and the lists are
// fresh, statics need no look and only the followed slots are checked; otherwise the pass covers
// all colliders.
void PhysicsWorld::Impl::RefreshShapes() {
    const uint32_t watched = Transform::watchedChangeCount();
    const uint32_t settings = Collider::settingsChangeCount();
    if (followedStale || watched != seenWatched || settings != seenSettings) {
        seenWatched = watched;
        seenSettings = settings;
        for (auto it = colliders.begin(); it != colliders.end(); ++it)
            RefreshShape(static_cast<int>(it.index()));
    } else {
        for (const int slot : followed)
            if (colliders.IsLive(static_cast<uint32_t>(slot))) RefreshShape(slot);
    }
    FlushPending();
    RefreshFollowed();
}

void PhysicsWorld::Impl::RefreshFollowed() {
    if (!followedStale) return;
    followed.clear();
    controllers.clear();
    for (auto it = colliders.begin(); it != colliders.end(); ++it) {
        // This takes in colliders left out for a bad pose as well, so they are tried again even on
        // the quick passes.
        if (it->placement != Placement::Static) followed.push_back(static_cast<int>(it.index()));
        if (it->controller != nullptr) controllers.push_back(static_cast<int>(it.index()));
    }
    followedStale = false;
}

// Does the least the change allows: nothing if transform and settings are as last seen, a move if
// the key still holds, and a full replacement if the key differs.
void PhysicsWorld::Impl::RefreshShape(int slot) {
    ColliderRec& r = Rec(slot);
    if (r.placement == Placement::None) {
        if (r.offWorld) MarkPending(slot);
        return;
    }
    // An unmoved transform keeps its scale; unchanged settings then keep the shape.
    const uint32_t changes = r.transform->changeCount();
    const bool moved = changes != r.seen;
    const ColliderRec::Settings now = SettingsOf(*r.collider, r.key.kind);
    if (!moved && now == r.settings) return;
    // Stored even if the key turns out equal. isTrigger on a controller, for one, changes the
    // settings but not the key, and would otherwise be compared again on each pass.
    r.settings = now;
    if (!(KeyOf(*r.collider, r.controller, r.key.kind, moved ? nullptr : &r.key.scale) == r.key)) {
        Replace(slot);  // placed again below, at its pose of now
        return;
    }
    if (!moved) return;
    r.seen = changes;
    if (r.placement != Placement::Child) FollowTransform(r);
}

// Statics, triggers on bodies and controllers are put where their transforms are.
void PhysicsWorld::Impl::FollowTransform(ColliderRec& r) {
    Vector3 p;
    Quaternion q;
    FrameOf(*r.collider, r.controller != nullptr, p, q);
    // Exact: the same transform gives the same numbers, and any move is a move.
    if ((p == r.pos && q == r.rot) || !FinitePose(p, q)) return;
    r.pos = p;
    r.rot = q;
    const bool isStatic = r.placement == Placement::Static;
    // Bodies are woken before and after the move: those resting at the old place lose their
    // support, and those at the new place may now be touched.
    if (isStatic) WakeBodiesAround(*r.object);
    r.object->setWorldTransform(Pose(p, q));
    r.object->setInterpolationWorldTransform(Pose(p, q));
    if (isStatic) {
        // Bullet's own update of bounds can skip sleeping objects, and solid statics are put to
        // sleep in Place, so the new box is set here.
        dynamics.updateSingleAabb(r.object.get());
        WakeBodiesAround(*r.object);
    }
}

// Compares bounding boxes and not exact shapes, so a body that is merely near may wake as well.
// Only objects tagged kObjBody are woken.
void PhysicsWorld::Impl::WakeBodiesAround(const btCollisionObject& object) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
            // Falling asleep counts too: it would sleep at the end of this step.
            if (other != nullptr && other->getUserIndex2() == kObjBody) other->activate(true);
            return true;
        }
    } waker;
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    const btScalar reach = 0.05f;  // past the shapes' margins and contact threshold
    const btVector3 margin(reach, reach, reach);
    broadphase.aabbTest(lo - margin, hi + margin, waker);
}

// A collider that already has a slot, or sits on a template, is ignored. Others get a record and
// wait in the pending list; their shape is built at the next flush.
void PhysicsWorld::AddCollider(Collider& collider) {
    Impl& I = *impl_;
    if (collider.slot_ >= 0 || collider.gameObject().isTemplate()) return;
    const int slot = static_cast<int>(I.colliders.Insert().index);
    ColliderRec& r = I.Rec(slot);
    r.collider = &collider;
    r.controller = dynamic_cast<CharacterController*>(&collider);
    r.transform = &collider.transform();
    // Slots are reused after removal, while ids come from a running counter. Ignored pairs are
    // kept by id, so a newcomer in an old slot does not inherit them.
    r.id = I.nextId++;
    collider.slot_ = slot;
    I.ForgetHooks(slot);  // the slot's last collider may have had other listeners
    I.MarkPending(slot);
    I.followedStale = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    Impl& I = *impl_;
    const int slot = collider.slot_;
    if (slot < 0 || static_cast<uint32_t>(slot) >= I.colliders.slotCount() ||
        I.Rec(slot).collider != &collider)
        return;
    // Unplace reads the collider, body and placement from the record, so it has to run before
    // EraseAt. The id is also read first, as the pairs are dropped by it.
    I.Unplace(slot);
    const uint32_t id = I.Rec(slot).id;
    I.DropPairs(id);
    std::erase_if(I.ignored, [id](const auto& p) { return p.first == id || p.second == id; });
    I.colliders.EraseAt(static_cast<uint32_t>(slot));
    I.followedStale = true;
    collider.slot_ = -1;
}

}  // namespace ff
