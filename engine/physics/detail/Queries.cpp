// Ray casts, sphere overlaps, and the capsule sweeps and overlap tests controllers move by.
#include "engine/physics/detail/PhysicsState.h"

namespace ff {

using namespace detail;

// A collider with a collision object of its own takes that object's transform. Otherwise it is
// part of a body, and r.body must be valid: the frame is the body's transform, times the child's
// place when the body uses a compound.
btTransform PhysicsWorld::Impl::WorldFrame(const ColliderRec& r) const {
    if (r.object) return r.object->getWorldTransform();
    const BodyRec& b = Body(r.body);
    // The slot's position in children doubles as the child index in the compound, so the two lists
    // must run in the same order. A slot that is not found gives children.size(), which the range
    // test below has to catch.
    const auto it = std::find(b.children.begin(), b.children.end(), static_cast<int>(colliders.IndexOf(r)));
    const int index = static_cast<int>(it - b.children.begin());
    // The compound counts only while the body really uses it. A body may use a collider's shape
    // directly, and then its own transform is the frame.
    if (b.compound && index < b.compound->getNumChildShapes() &&
        b.body->getCollisionShape() == b.compound.get())
        return b.body->getWorldTransform() * b.compound->getChildTransform(index);
    return b.body->getWorldTransform();
}

// Works in the shape's local frame, where the shape is centred on the origin and extents are half
// sizes. The comparisons are strict, so a point exactly on the surface is outside. An unknown kind
// contains nothing.
bool PhysicsWorld::Impl::Inside(const ColliderRec& r, const Vector3& point) const {
    const btVector3 p = WorldFrame(r).inverse() * ToBt(point);
    const Vector3& e = r.key.extents;
    switch (r.key.kind) {
        case kBox:
            return std::fabs(p.x()) < e.x && std::fabs(p.y()) < e.y && std::fabs(p.z()) < e.z;
        case kSphere:
            return p.length2() < e.x * e.x;
        case kCapsule:
        case kController: {
            // A controller's capsule stands along y with its radius in e.x. Other capsules keep
            // the radius in the axis after their own: axis 2 reads e[0].
            const int axis = r.key.kind == kController ? 1 : r.key.axis;
            const float radius = r.key.kind == kController ? e.x : e[(axis + 1) % 3];
            // Half the length of the core segment: a half height of 1 with radius 0.3 leaves 0.7
            // each way. A capsule no taller than it is wide gives 0 and is tested as a sphere.
            const float half = std::max(0.0f, e[axis] - radius);
            btVector3 q(0, 0, 0);  // the nearest point of the core segment
            q[axis] = std::clamp(static_cast<float>(p[axis]), -half, half);
            return (p - q).length2() < radius * radius;
        }
        default:
            return false;
    }
}

bool PhysicsWorld::Impl::Accept(int slot, int layerMask, bool triggers) const {
    if (slot < 0 || static_cast<uint32_t>(slot) >= colliders.slotCount()) return false;
    const ColliderRec& r = Rec(slot);
    if (r.collider == nullptr || r.placement == Placement::None) return false;
    if (r.key.trigger && !triggers) return false;
    const int layer = r.collider->gameObject().layer();
    return layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0;
}

// Bullet reports hits in no promised order. With all set they are collected in out; otherwise best
// keeps the nearest so far. The returned fraction tells Bullet how far along the ray further hits
// still matter.
struct PhysicsWorld::Impl::RayCallback : btCollisionWorld::RayResultCallback {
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
        // Returning the fraction unchanged drops this hit without shortening the ray, so a
        // filtered collider does not hide what lies behind it.
        if (!impl->Accept(slot, layerMask, triggers)) return m_closestHitFraction;
        const ColliderRec& rec = impl->Rec(slot);
        if (impl->Inside(rec, origin)) return m_closestHitFraction;  // rays leave shapes unseen
        btVector3 n = r.m_hitNormalLocal;
        if (!normalInWorldSpace) n = r.m_collisionObject->getWorldTransform().getBasis() * n;
        RaycastHit hit;
        // The ray runs from origin to origin + direction * length, so a fraction scales straight
        // to a distance: 0.25 of a ray of length 40 is 10. This needs direction to be a unit
        // vector.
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

bool PhysicsWorld::Impl::Triggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && owner.queriesHitTriggers);
}

// With all set, hits must not be null and hit is unused. Otherwise hits is unused and hit may be
// null. On a miss or bad input *hit is left as it was.
bool PhysicsWorld::Impl::Ray(const Vector3& origin, const Vector3& direction, float maxDistance,
                             int layerMask, QueryTriggerInteraction q, bool all, RaycastHit* hit,
                             std::vector<RaycastHit>* hits) {
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance) || maxDistance <= 0)
        return false;
    const Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() < 0.5f) return false;
    // Colliders still waiting to be placed enter the world first, or the ray would not see them.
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
        // Hits come in the order Bullet finds them, so they are sorted nearest first; a stable
        // sort keeps equal distances in the order found.
        std::stable_sort(hits->begin(), hits->end(),
                         [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        return !hits->empty();
    }
    if (cb.best.collider == nullptr) return false;
    if (hit != nullptr) *hit = cb.best;
    return true;
}

// Gathers the slots of accepted colliders that touch the probe. One collider can give several
// contact points, so a slot is added only if it is not in the list yet.
struct PhysicsWorld::Impl::OverlapCallback : btCollisionWorld::ContactResultCallback {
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

std::vector<Collider*> PhysicsWorld::Impl::Overlap(const Vector3& center, float radius, int layerMask,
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
    // Ids are handed out as colliders are added, so the result follows that order and not the
    // order of Bullet's pairs.
    std::sort(cb.slots.begin(), cb.slots.end(), [this](int a, int b) { return Rec(a).id < Rec(b).id; });
    for (int slot : cb.slots)
        out.push_back(Rec(slot).collider);
    return out;
}

// Keeps the nearest blocking hit of a controller's sweep. Triggers, the mover itself, colliders
// SameRig matches with it and ignored pairs do not block. If nothing blocks, slot stays -1.
struct PhysicsWorld::Impl::SweepCallback : btCollisionWorld::ConvexResultCallback {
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
        // Only surfaces facing against the motion block, so a capsule touching a floor can slide
        // along it: motion (1, 0, 0) against normal (0, 1, 0) gives a dot product of 0, which is
        // above -0.0001.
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

// The shape is swept upright, without rotation. r.shape must exist, and dir should have unit
// length, since the hit distance is worked out as fraction * length.
SweepHit PhysicsWorld::Impl::Sweep(const ColliderRec& r, const Vector3& from, const Vector3& dir,
                                   float length) {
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

// Sums the push out of the overlapped colliders over the accepted contact points. Two floor
// contacts 0.02 and 0.01 deep add up to 0.03 upward, while deepest becomes -0.02; it is zero when
// nothing overlaps.
struct PhysicsWorld::Impl::PushCallback : btCollisionWorld::ContactResultCallback {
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
        // Bullet's normal points from B towards A. It is flipped when the mover is B, so n leads
        // away from the obstacle in both cases.
        const btVector3 n = moverFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        push += n * -d;
        deepest = std::min(deepest, d);
        return 0;
    }
};

// r must own a collision object, and the test is made at that object's current transform.
Penetration PhysicsWorld::Impl::PenetrationOf(const ColliderRec& r) {
    PushCallback cb;
    cb.impl = this;
    cb.mover = &r;
    cb.m_collisionFilterGroup = kGroupAll;
    cb.m_collisionFilterMask = kGroupAll;
    dynamics.contactTest(r.object.get(), cb);
    return {cb.push, cb.deepest};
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

}  // namespace ff
