// Which pairs Bullet looks at, the touches gathered after a step (from its manifolds and from
// what controllers met while moving), and the trigger and collision events they give.
#include <span>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/detail/PhysicsState.h"

namespace ff {

using namespace detail;

namespace {

// The first id fills the high 32 bits, so sorting by key sorts by the first id and then by the
// second: ids 2 and 5 give 2 * 2^32 + 5 = 8589934597. The cast comes before the shift because
// shifting a 32-bit value by 32 is undefined. The order of the arguments matters, so AddTouch
// passes the smaller id first.
uint64_t KeyOfPair(uint32_t a, uint32_t b) {
    return (static_cast<uint64_t>(a) << 32) | b;
}

const char* HookName(Hook hook) {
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

}  // namespace

// Both sides must accept each other: group 1 with mask 2 against group 2 with mask 4 fails, since
// 1 & 4 is 0. Only then are the client objects read and the rules of WantPair asked.
bool PhysicsWorld::Impl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
        return false;
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return impl->WantPair(*o0, *o1);
}

// Ignored pairs are turned down here and not in WantPair, so the broadphase pair itself stays and
// can collide again once the ignore is lifted.
bool PhysicsWorld::Impl::Dispatcher::needsCollision(const btCollisionObject* o0,
                                                    const btCollisionObject* o1) {
    return btCollisionDispatcher::needsCollision(o0, o1) && !impl->IgnoredBetween(*o0, *o1);
}

// Whether any collider an object stands for (its own, or each one of a body) is ignored
// with any of the other's.
bool PhysicsWorld::Impl::IgnoredBetween(const btCollisionObject& o0, const btCollisionObject& o1) const {
    // Asked for every pair that gets this far, so the common case of nothing ignored leaves before
    // any child list is walked.
    if (ignored.empty()) return false;
    // The span looks into the caller's array, so each side needs its own buffer that outlives the
    // comparison. An object of neither kind, or a record without a collider, gives an empty span
    // and so matches nothing.
    auto ids = [this](const btCollisionObject& o, uint32_t* out) {
        std::size_t n = 0;
        const auto index = static_cast<uint32_t>(o.getUserIndex());  // -1 wraps past any size
        if (o.getUserIndex2() == kObjCollider && index < colliders.slotCount()) {
            const ColliderRec& r = colliders[index];
            if (r.collider != nullptr) out[n++] = r.id;
        } else if (o.getUserIndex2() == kObjBody && index < bodies.slotCount()) {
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

// A collider in the controller's own hierarchy never blocks or touches it.
bool PhysicsWorld::Impl::SameRig(const Collider& a, const Collider& b) {
    // Only a straight line of ancestors counts, in either direction, or the same transform. Two
    // siblings under one parent are not the same rig by this test.
    const Transform& ta = a.transform();
    const Transform& tb = b.transform();
    return &ta == &tb || ta.IsChildOf(tb) || tb.IsChildOf(ta);
}

bool PhysicsWorld::Impl::WantPair(const btCollisionObject& o0, const btCollisionObject& o1) const {
    const bool t0 = IsTriggerObject(o0), t1 = IsTriggerObject(o1);
    // Two solid shapes with no dynamic body between them neither push nor report.
    if (!t0 && !t1 && !IsDynamicBody(o0) && !IsDynamicBody(o1)) return false;
    // The test for b0 >= 0 is needed because two objects without a body would both give a negative
    // number and pass for parts of the same one. A body's own trigger is kept from meeting that
    // body's solid shapes this way.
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

// Erasing from `active` means DiffTouches finds nothing to end, so the pair gets no exit event.
// The order of the rest is kept, which the merge there needs, and their contact indices stay valid
// because the contact list is left alone. Events are blanked in place instead: Dispatch walks them
// by index, and an erase during a callback would shift those still to come.
void PhysicsWorld::Impl::DropPairs(uint32_t id) {
    std::erase_if(active, [id](const Touch& t) { return t.idA == id || t.idB == id; });
    for (Event& e : events)
        if (e.touch.idA == id || e.touch.idB == id) e.touch.idA = e.touch.idB = 0;
}

// Adds one touch with its points to the lists of this step. The collider with the smaller id
// becomes `a` whichever order Bullet gives: ids 9 and 4 are swapped, so `a` is the one with id 4.
// One pair thus has one key from step to step, on which merging and DiffTouches depend.
void PhysicsWorld::Impl::AddTouch(int s0, int s1, bool fromMove, const RawContact* contacts,
                                  std::size_t count, bool flip) {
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
    // One trigger side is enough to make the whole touch a trigger touch, and this also decides
    // which hooks count as listening.
    t.trigger = r0.key.trigger || r1.key.trigger;
    t.fromMove = fromMove;
    // Only pairs someone listens to are followed. A listener added while the pair
    // touches hears an entry from then.
    const uint32_t listen = t.trigger ? kHookOnTriggerEnter | kHookOnTriggerExit | kHookOnTriggerStay
                                      : kHookOnCollisionEnter | kHookOnCollisionExit;
    if (!AnyHook(s0, listen) && !AnyHook(s1, listen)) return;
    if (IsIgnored(t.idA, t.idB)) return;
    // Taken before the points are appended, so that it is the index of the first of them.
    t.firstContact = static_cast<uint32_t>(currentContacts.size());
    // Normals point from b towards a.
    const bool negate = swap != flip;
    // The points come in with normals from s1 towards s0. After a swap `a` is s1, so the normal
    // must turn round; `flip` says that the caller's normals already ran the other way, and the
    // two together cancel out.
    for (std::size_t i = 0; i < count; ++i) {
        RawContact c = contacts[i];
        if (negate) c.normal = c.normal * -1.0f;
        currentContacts.push_back(c);
    }
    t.contactCount = static_cast<uint32_t>(count);
    current.push_back(t);
}

// The velocity an object had before the step.
Vector3 PhysicsWorld::Impl::PreVelocity(const btCollisionObject& o) const {
    // The user index means a body slot for one kind of object and a collider slot for the others,
    // so the kind has to be tested before any record is looked up.
    if (o.getUserIndex2() == kObjBody) return Body(o.getUserIndex()).preVelocity;
    const ColliderRec& r = Rec(o.getUserIndex());
    if (r.controller != nullptr) return r.controller->velocity();
    if (r.placement == Placement::BodyTrigger) return Body(r.body).preVelocity;
    return Vector3::zero;
}

// Leaves `current` sorted by key with one touch per pair, and `currentContacts` with their points.
// Manifolds are read first and controller moves second; the stable sort keeps that order within a
// pair.
void PhysicsWorld::Impl::GatherContacts(float dt) {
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
        // A slot of 0 or more means that the object stands for a single collider, so a pair nobody
        // listens to can be skipped before its points are measured. Compounds go on, and AddTouch
        // asks for each of their colliders.
        const int single0 = SingleSlot(*o0), single1 = SingleSlot(*o1);
        if (single0 >= 0 && single1 >= 0 && !AnyHook(single0, kListenAny) && !AnyHook(single1, kListenAny))
            continue;
        // Points are measured before the step moved the bodies: a gap that the bodies
        // were closing within the step is a contact the solver has just made.
        float reach = kTouch;
        // The normal points from o1 towards o0, so a positive dot product means that they
        // approach. If o0 falls at 6 units per second on a resting o1 with an upward normal and dt
        // is 0.02, reach grows by 0.12. Bodies moving apart add nothing, and triggers keep the
        // plain tolerance because the solver does not push them.
        if (!IsTriggerObject(*o0) && !IsTriggerObject(*o1)) {
            const Vector3 closing = PreVelocity(*o1) - PreVelocity(*o0);
            reach +=
                std::max(0.0f, Vector3::Dot(closing, FromBt(pm->getContactPoint(0).m_normalWorldOnB))) * dt;
        }
        if (single0 >= 0 && single1 >= 0) {
            std::size_t count = 0;
            // `count` rises only for accepted points, so points out of reach do not use up room in
            // the buffer.
            for (int i = 0; i < n && count < kMaxPoints; ++i) {
                const btManifoldPoint& p = pm->getContactPoint(i);
                if (p.getDistance() > reach) continue;
                buf[count++] = {FromBt(p.getPositionWorldOnB()), FromBt(p.m_normalWorldOnB), p.getDistance()};
            }
            if (count > 0) AddTouch(single0, single1, false, buf, count, false);
            continue;
        }
        // A body's compound may touch with several of its colliders: one touch per pair.
        for (int i = 0; i < n; ++i) {
            const btManifoldPoint& p = pm->getContactPoint(i);
            if (p.getDistance() > reach) continue;
            // For a compound shape the manifold point's index tells which child was hit. Several
            // points on the same two children give several touches with one key, which are joined
            // below.
            const int s0 = SlotOf(o0, p.m_index0);
            const int s1 = SlotOf(o1, p.m_index1);
            const RawContact c{FromBt(p.getPositionWorldOnB()), FromBt(p.m_normalWorldOnB), p.getDistance()};
            AddTouch(s0, s1, false, &c, 1, false);
        }
    }
    // What controllers met while moving; a controller that did not move keeps its touches.
    // The list is made afresh here if a collider came or went since, so each slot holds one.
    RefreshFollowed();
    for (const int slot : controllers) {
        ColliderRec& r = Rec(slot);
        if (r.moved) {
            for (const MoveHit& h : r.moveHits) {
                // The move was made earlier, so the collider may be gone and its slot given to
                // another; the id tells them apart.
                if (!Live(h.slot, h.id)) continue;
                const RawContact c{h.point, h.normal, 0};
                AddTouch(slot, h.slot, true, &c, 1, false);
            }
        } else {
            // `active` still holds the touches of the last step, because DiffTouches swaps the
            // lists later. They already have the smaller id first, so AddTouch neither swaps them
            // nor turns their normals. It writes to the current lists only, which keeps this loop
            // and the pointer into activeContacts valid.
            for (const Touch& t : active) {
                if (!t.fromMove || (t.a != slot && t.b != slot)) continue;
                if (!Live(t.a, t.idA) || !Live(t.b, t.idB)) continue;
                AddTouch(t.a, t.b, true, activeContacts.data() + t.firstContact, t.contactCount, false);
            }
        }
        // Cleared once used, so the next step sees only moves made after this one.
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
    // Each round takes the run of equal keys from i to j and writes one touch. With keys 3, 3, 7
    // the first round joins two entries and the second starts at index 2. Points of the other kind
    // are passed over but still advance j, otherwise they would come out as a second touch of the
    // same pair.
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
    // The swap hands the old buffers to the scratch vectors, so their memory is used again next
    // step.
    current.swap(merged);
    currentContacts.swap(contacts);
}

// Every hook overridden by a behaviour on the collider's object or on its body's object.
// Worked out again only when some component anywhere was attached or freed, or the collider
// was placed again (which is how its carrying body changes).
uint32_t PhysicsWorld::Impl::ReceiverHooks(int slot) {
    const auto index = static_cast<std::size_t>(slot);
    // Must come before the reference below is taken, since growing the vector would leave it
    // dangling.
    if (index >= hookCache.size()) hookCache.resize(std::max<std::size_t>(index + 1, colliders.slotCount()));
    HookCache& cache = hookCache[index];
    const uint32_t lists = Component::listChangeCount();
    // The extra bit tells a result of no hooks from an entry never worked out; without it a
    // collider nobody listens to would be scanned every time.
    if ((cache.hooks & kHookKnown) != 0 && cache.lists == lists) return cache.hooks & ~kHookKnown;
    const ColliderRec& r = Rec(slot);
    const GameObject* own = &r.collider->gameObject();
    const GameObject* carrier = nullptr;
    if (r.body >= 0 && Body(r.body).rb != nullptr) carrier = &Body(r.body).rb->gameObject();
    // The body is often on the collider's own object, which then need not be scanned twice.
    if (carrier == own) carrier = nullptr;
    uint32_t hooks = 0;
    for (const GameObject* go : {own, carrier}) {
        if (go == nullptr) continue;
        // Whether a behaviour is enabled is not asked here, since switching one on or off need not
        // change the list count. Deliver tests it at the time of the call.
        for (const auto& comp : go->components())
            if (const auto* b = dynamic_cast<const Behaviour*>(comp.get()))
                for (Hook h : {kHookOnTriggerEnter, kHookOnTriggerExit, kHookOnTriggerStay,
                               kHookOnCollisionEnter, kHookOnCollisionExit})
                    if (b->HasHook(h)) hooks |= h;
    }
    cache = {lists, hooks | kHookKnown};
    return hooks;
}

// Walks two lists sorted by key side by side. With 3, 5 in `active` and 5, 8 in `current`, 3
// exits, 5 goes on and 8 enters. Unsorted or repeated keys would give false exits and enters.
void PhysicsWorld::Impl::DiffTouches() {
    events.clear();
    eventContacts.clear();
    std::size_t i = 0, j = 0;
    // Points are copied into a list of the events' own and the index is rewritten to match, so an
    // event does not depend on the touch lists, which are swapped below.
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
            // An exit is told only if both colliders still exist. Its count is set to 0 because
            // its index still refers to the old contact list, not to eventContacts.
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
            // A lasting collision gives no event at all; a lasting trigger touch gives one only if
            // a side listens for it.
            if (t.trigger && (AnyHook(t.a, kHookOnTriggerStay) || AnyHook(t.b, kHookOnTriggerStay))) {
                Touch e = t;
                e.contactCount = 0;
                events.push_back({EventKind::TriggerStay, e});
            }
        }
    }
    // Swapped after the loop, which holds references into both lists. The new `active` is what the
    // next step is compared with and what controllers at rest copy from.
    active.swap(current);
    activeContacts.swap(currentContacts);
}

Vector3 PhysicsWorld::Impl::VelocityOf(const Collider& c) const {
    // A controller is asked first because its speed comes from its own moves. A collider without a
    // body, or whose body has no slot, counts as standing still.
    if (const auto* cc = dynamic_cast<const CharacterController*>(&c)) return cc->velocity();
    const Rigidbody* rb = c.attachedRigidbody();
    if (rb == nullptr || rb->slot_ < 0) return Vector3::zero;
    return Body(rb->slot_).preVelocity;
}

// Calls the hook on the collider's own object and then on its body's object, if that is another
// one; without that test a behaviour would be called twice.
template <class F>
void PhysicsWorld::Impl::Deliver(const Event& e, int selfSlot, uint32_t selfId, Hook hook, F&& fn) {
    Collider* self = Rec(selfSlot).collider;
    GameObject* targets[2] = {&self->gameObject(), nullptr};
    if (Rigidbody* rb = self->attachedRigidbody(); rb != nullptr && &rb->gameObject() != targets[0])
        targets[1] = &rb->gameObject();
    for (GameObject* go : targets) {
        if (go == nullptr) continue;
        Ref<GameObject> keep(go);
        // A callback may add or remove components or destroy the object, so the size is read again
        // each round, components are reached by index, and `keep` ends the loop when the object is
        // gone.
        for (std::size_t k = 0; keep && k < go->components().size(); ++k) {
            auto* b = dynamic_cast<Behaviour*>(go->components()[k].get());
            if (b == nullptr || !b->HasHook(hook) || !b->isActiveAndEnabled() || b->destroying()) continue;
            // Tested again before each call, as the callback before it may have removed either
            // collider. It has to precede the use of `self`, which was fetched at the start.
            // Returning also skips the body's object.
            if (!Live(e.touch.a, e.touch.idA) || !Live(e.touch.b, e.touch.idB)) return;
            if (!Live(selfSlot, selfId)) return;
            self->world().Guard(b, HookName(hook), [&] { fn(*b); });
        }
    }
}

// Describes the touch as one side sees it. Stored normals point from b to a, so side a takes them
// as they are and side b reversed: each sees them pointing towards itself. If self falls at -6 and
// the other rests, the relative velocity on entry is 0 - (-6) = +6 upwards.
Collision PhysicsWorld::Impl::MakeCollision(const Event& e, bool sideA) {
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
        c.contacts.push_back({rc.point, sideA ? rc.normal : rc.normal * -1.0f, rc.separation, self, other});
    }
    return c;
}

void PhysicsWorld::Impl::Dispatch() {
    // Copies are taken: callbacks may add or remove colliders, which edits the records.
    dispatching = true;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Event e = events[i];
        for (int side = 0; side < 2; ++side) {
            // Asked for each side, because the first side's callbacks may have removed a collider;
            // the break then drops the second side and goes on to the next event.
            if (!Live(e.touch.a, e.touch.idA) || !Live(e.touch.b, e.touch.idB)) break;
            const int selfSlot = side == 0 ? e.touch.a : e.touch.b;
            const uint32_t selfId = side == 0 ? e.touch.idA : e.touch.idB;
            const int otherSlot = side == 0 ? e.touch.b : e.touch.a;
            Collider* other = Rec(otherSlot).collider;
            if (Rec(selfSlot).collider->destroying() || other->destroying()) break;
            // Follows the other collider through the callbacks, so the trigger lambdas can test it
            // before handing out a reference.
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
                    // Saves building the contact list for a side that does not listen. This break
                    // leaves only the switch, so the other side still gets its turn.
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

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    Impl& I = *impl_;
    const int slotA = I.SlotIn(a), slotB = I.SlotIn(b);
    if (slotA < 0 || slotB < 0 || &a == &b) {
        world_.log().Warning(
            "IgnoreCollision needs two different colliders of this world that are switched on");
        return;
    }
    // Ids are kept, smaller first, so the order of the arguments does not matter and a collider
    // that later reuses a slot does not inherit the rule. If the pair is touching now, AddTouch
    // drops it at the next step and DiffTouches then reports an exit.
    const auto key = std::minmax(I.Rec(slotA).id, I.Rec(slotB).id);
    const std::pair<uint32_t, uint32_t> pair(key.first, key.second);
    const bool has = I.IsIgnored(pair.first, pair.second);
    // Adding only when absent keeps each pair in the list once, and repeated calls change nothing.
    if (ignore && !has) I.ignored.push_back(pair);
    if (!ignore && has) std::erase(I.ignored, pair);
    // Existing broadphase pairs were made under the old rule: make them again.
    for (int slot : {slotA, slotB}) {
        ColliderRec& r = I.Rec(slot);
        btCollisionObject* o = r.object ? r.object.get() : nullptr;
        // A child collider has no Bullet object of its own, so the pairs of its whole body are
        // renewed. Cleaning frees the cached collision data of each pair, with its old contact
        // points, and Bullet builds it again when the pair is next processed.
        if (o == nullptr && r.placement == Placement::Child) o = I.Body(r.body).body.get();
        if (o != nullptr && o->getBroadphaseHandle() != nullptr)
            I.dynamics.getPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), &I.dispatcher);
    }
}

// A collider without a slot in this world gives false, without the warning that IgnoreCollision
// logs.
bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    const int slotA = impl_->SlotIn(a), slotB = impl_->SlotIn(b);
    if (slotA < 0 || slotB < 0) return false;
    return impl_->IsIgnored(impl_->Rec(slotA).id, impl_->Rec(slotB).id);
}

}  // namespace ff
