// A character controller's move: out of what it starts in, then up, sideways and down by
// sweeps, sliding along what it meets.
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/detail/PhysicsState.h"

namespace ff {

using namespace detail;

namespace {

// What a move met, kept until the next step. No more points for one collider than a pair
// reports: moves made while no step runs (time scale 0) must not pile up.
void AddMoveHit(ColliderRec& r, const MoveHit& hit) {
    std::size_t same = 0;
    for (const MoveHit& h : r.moveHits)
        if (h.slot == hit.slot && h.id == hit.id && ++same >= kMaxPoints) return;
    r.moveHits.push_back(hit);
}

}  // namespace

// Out of whatever the capsule starts inside (a body moved into it, a spawn in a wall).
void PhysicsWorld::Impl::Unstick(ColliderRec& r, Vector3& pos) {
    for (int i = 0; i < 4; ++i) {
        r.object->setWorldTransform(Pose(pos, Quaternion::identity()));
        const Penetration in = PenetrationOf(r);
        if (in.deepest > -1e-4f) return;
        pos += FromBt(in.push);
    }
}

// Moves the capsule by `delta`, stopping `skin` short of what it meets and sliding along
// it, at most four times; what it meets is added to the controller's touches and flags.
void PhysicsWorld::Impl::Slide(ColliderRec& r, Vector3& pos, Vector3 delta, Pass pass, float skin,
                               float walkable, int& flags) {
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

int PhysicsWorld::MoveController(CharacterController& cc, const Vector3& asked) {
    Impl& I = *impl_;
    if (!IsFinite(asked)) {
        world_.log().Warning(cc.DebugName() + ": Move by " + LogText(asked) + " ignored");
        return kCollidedNone;
    }
    // Cut like a ray: a finite move can still carry the capsule past what floats hold.
    Vector3 motion = asked;
    for (int axis = 0; axis < 3; ++axis)
        motion[axis] = std::clamp(motion[axis], -kFarthest, kFarthest);
    if (motion.magnitude() > kFarthest) motion = motion.normalized() * kFarthest;
    if (cc.slot_ < 0) return kCollidedNone;  // switched off: it does not move
    I.FlushPending();
    ColliderRec& r = I.Rec(cc.slot_);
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
        world_.log().Warning(cc.DebugName() + ": Move by " + LogText(asked) +
                             " would leave the world; ignored");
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

}  // namespace ff
