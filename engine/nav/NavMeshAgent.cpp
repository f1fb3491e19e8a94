#include "engine/nav/NavMeshAgent.h"

#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/nav/detail/DetourMesh.h"

namespace ff {

FF_REGISTER(NavMeshAgent) {
    t.FF_FIELD(speed)
        .FF_FIELD(acceleration)
        .FF_FIELD(angularSpeed)
        .FF_FIELD(stoppingDistance)
        .FF_FIELD(autoBraking)
        .FF_FIELD(isStopped)
        .FF_FIELD(updatePosition)
        .FF_FIELD(updateRotation)
        .FF_FIELD(updateUpAxis)
        .FF_FIELD(radius)
        .FF_FIELD(height)
        .FF_FIELD(baseOffset)
        .FF_FIELD(areaMask)
        .FF_OP(ResetPath);
}

namespace {

using detail::kMaxPathPolys;
using detail::kMaxStraight;
constexpr int kCornersPerStep = 4;
// How far the end of a path may be slid (in total, since the last search) before the path is
// searched again: beyond that a slid corridor can wind more than a fresh path would.
constexpr float kMinReplanDrift = 1.0f;
constexpr float kReplanDriftShare = 0.1f;
// Destinations are put on the mesh within this box.
const Vector3 kTargetExtents{5, 5, 5};
constexpr float kSame = 1e-4f;
constexpr float kContinueWithin = 5.0f;

float Flat(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

struct NavMeshAgent::State {
    mutable dtPathCorridor corridor;  // mutable: finding its corners is how distances are read
    int version = -1;                 // mesh version it is seated on; -1 when not seated
    Vector3 pos;                      // feet, on the mesh
    Vector3 target;                   // end of the path, on the mesh
    Vector3 asked;                    // the destination put on the mesh (beyond the end of a partial path)
    float drift = 0;                  // how far the end has slid since the last search
    bool truncated = false;           // the search stopped short (too long a path), not the mesh
    Vector3 lastSeen;                 // the object's position after the last sync or move
    // The distance left, kept until the agent moves; and the length of the path beyond its next
    // corner, kept until the path itself changes, so walking costs one corner search a frame.
    mutable float remaining = 0;
    mutable bool remainingDirty = true;
    mutable Vector3 nextCorner;
    mutable float tail = 0;
    mutable bool tailKnown = false;

    void PathChanged() {
        remainingDirty = true;
        tailKnown = false;
    }

    State() { corridor.init(kMaxPathPolys + 1); }  // it wants room beyond the longest path
};

// The next few corners of the path, as the corridor finds them; n < 0 until they are read.
struct NavMeshAgent::Corners {
    float v[kCornersPerStep * 3];
    unsigned char flags[kCornersPerStep];
    dtPolyRef refs[kCornersPerStep];
    int n = -1;
};

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<State>()) {}
NavMeshAgent::~NavMeshAgent() {
    // Normally gone from the list at OnDisable; this covers removal without one.
    if (registeredWith_ != nullptr) registeredWith_->RemoveAgent(*this);
}

NavMeshSystem* NavMeshAgent::System() const {
    return world().FindSystem<NavMeshSystem>();
}

Vector3 NavMeshAgent::Lift() const {
    if (std::isfinite(baseOffset)) return {0, baseOffset, 0};
    // Not a number: the body would be written as NaN. Taken as 0, said once.
    if (!std::exchange(warnedOffset_, true))
        world().log().Warning(DebugName() + ": baseOffset is not a number; 0 is used");
    return Vector3::zero;
}

Vector3 NavMeshAgent::SeatReach() const {
    const float across = std::max(1.0f, 2.0f * radius);
    return {across, std::max(2.0f, height), across};
}

Vector3 NavMeshAgent::Feet() const {
    return transform().position() - Lift();
}

void NavMeshAgent::Awake() {
    (void)world().GetSystem<NavMeshSystem>();
}

void NavMeshAgent::OnEnable() {
    registeredWith_ = &world().GetSystem<NavMeshSystem>();
    registeredWith_->AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (registeredWith_ != nullptr) registeredWith_->RemoveAgent(*this);
    registeredWith_ = nullptr;
    // Switched on again it seats itself afresh, without the old path.
    hasPath_ = false;
    status_ = NavMeshPathStatus::PathInvalid;
    velocity_ = Vector3::zero;
    currentSpeed_ = 0;
    state_->version = -1;
    state_->PathChanged();
}

bool NavMeshAgent::Seat(NavMeshSystem& system) {
    State& s = *state_;
    detail::DetourMesh* mesh = system.mesh();
    const Vector3 feet = Feet();
    Vector3 point;
    dtPolyRef ref = 0;
    if (mesh != nullptr && IsFinite(feet)) {
        const dtQueryFilter filter = detail::DetourMesh::Filter(areaMask, system.areaCosts());
        ref = mesh->Nearest(feet, SeatReach(), filter, point);
    }
    if (ref == 0) {
        s.version = -1;
        if (!warnedOffMesh_) {
            warnedOffMesh_ = true;
            world().log().Warning(DebugName() + ": not on the navigation mesh" +
                                  (mesh == nullptr ? " (the mesh is empty)" : "") +
                                  ": it stays where it is until it is placed on the mesh");
        }
        return false;
    }
    warnedOffMesh_ = false;
    s.corridor.reset(ref, detail::DtPoint(point).v);
    s.pos = point;
    s.version = system.meshVersion();
    s.lastSeen = transform().position();
    s.PathChanged();
    return true;
}

bool NavMeshAgent::Plan(NavMeshSystem& system, const Vector3& target) {
    State& s = *state_;
    detail::DetourMesh& mesh = *system.mesh();
    const dtQueryFilter filter = detail::DetourMesh::Filter(areaMask, system.areaCosts());
    Vector3 end;
    const dtPolyRef endRef = mesh.Nearest(target, kTargetExtents, filter, end);
    if (endRef == 0) return false;

    ++searches_;
    system.CountPathSearch();
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    float start[3], goal[3];
    detail::ToDt(s.pos, start);
    detail::ToDt(end, goal);
    const dtStatus st = mesh.query().findPath(s.corridor.getFirstPoly(), endRef, start, goal, &filter, polys,
                                              &count, kMaxPathPolys);
    if (dtStatusFailed(st) || count == 0) return false;
    const bool partial = polys[count - 1] != endRef;
    s.truncated = partial && (dtStatusDetail(st, DT_BUFFER_TOO_SMALL) || dtStatusDetail(st, DT_OUT_OF_NODES));
    s.asked = end;
    if (partial) {
        // Ends at the reachable point nearest the target.
        float closest[3];
        if (dtStatusSucceed(mesh.query().closestPointOnPoly(polys[count - 1], goal, closest, nullptr)))
            end = detail::FromDt(closest);
    }
    detail::ToDt(end, goal);
    s.corridor.setCorridor(goal, polys, count);
    // The search goes by polygon edges, and round the long thin polygons of a monotone mesh it
    // can pick a way round an obstacle that the straight line does not meet: where the line
    // to the end is clear, the corridor takes it.
    if (!partial) s.corridor.optimizePathVisibility(goal, Vector3::Distance(s.pos, end) + 0.1f, &mesh.query(), &filter);
    s.target = end;
    s.drift = 0;
    s.PathChanged();
    hasPath_ = true;
    status_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    NavMeshSystem* sys = System();
    if (sys == nullptr || !isActiveAndEnabled() || !IsFinite(target)) return false;
    if (state_->version != sys->meshVersion() && !Seat(*sys)) return false;
    State& s = *state_;
    detail::DetourMesh& mesh = *sys->mesh();
    const dtQueryFilter filter = detail::DetourMesh::Filter(areaMask, sys->areaCosts());

    if (hasPath_) {
        Vector3 end;
        const dtPolyRef endRef = mesh.Nearest(target, kTargetExtents, filter, end);
        if (endRef == 0) return false;
        const float allowed = std::max(kMinReplanDrift, kReplanDriftShare * Vector3::Distance(s.pos, end));
        // Out of reach: a search would end at the same place until the target moves well away.
        if (status_ == NavMeshPathStatus::PathPartial) {
            if (Vector3::Distance(end, s.asked) <= allowed) return true;
            return Plan(*sys, target);
        }
        const float moved = Vector3::Distance(end, s.target);
        if (moved < kSame) return true;
        if (s.drift + moved <= allowed) {
            float goal[3];
            detail::ToDt(end, goal);
            // Slide the end of the corridor; it only counts if it got all the way.
            if (s.corridor.moveTargetPosition(goal, &mesh.query(), &filter) &&
                s.corridor.getLastPoly() == endRef &&
                Flat(detail::FromDt(s.corridor.getTarget()), end) < 0.01f) {
                s.drift += moved;
                s.target = detail::FromDt(s.corridor.getTarget());
                s.asked = s.target;
                s.PathChanged();
                return true;
            }
        }
    }
    return Plan(*sys, target);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    NavMeshSystem* sys = System();
    if (sys == nullptr || sys->mesh() == nullptr || !IsFinite(position)) return false;
    State& s = *state_;
    const dtQueryFilter filter = detail::DetourMesh::Filter(areaMask, sys->areaCosts());
    Vector3 point;
    const dtPolyRef ref = sys->mesh()->Nearest(position, SeatReach(), filter, point);
    if (ref == 0) return false;
    s.corridor.reset(ref, detail::DtPoint(point).v);
    s.pos = point;
    s.version = sys->meshVersion();
    s.PathChanged();
    velocity_ = Vector3::zero;
    currentSpeed_ = 0;
    if (updatePosition) transform().SetPosition(point + Lift());
    s.lastSeen = transform().position();
    if (hasPath_ && !Plan(*sys, s.asked)) ResetPath();
    return true;
}

void NavMeshAgent::ResetPath() {
    State& s = *state_;
    hasPath_ = false;
    status_ = NavMeshPathStatus::PathInvalid;
    velocity_ = Vector3::zero;
    currentSpeed_ = 0;
    if (s.version >= 0) s.corridor.reset(s.corridor.getFirstPoly(), detail::DtPoint(s.pos).v);
    s.PathChanged();
}

Vector3 NavMeshAgent::destination() const {
    return hasPath_ ? state_->target : Feet();
}

bool NavMeshAgent::isOnNavMesh() const {
    const NavMeshSystem* sys = System();
    return sys != nullptr && sys->mesh() != nullptr && state_->version == sys->meshVersion();
}

Vector3 NavMeshAgent::nextPosition() const {
    return state_->version >= 0 ? state_->pos + Lift() : transform().position();
}

NavMeshPath NavMeshAgent::path() const {
    NavMeshPath out;
    const NavMeshSystem* sys = System();
    const State& s = *state_;
    if (!hasPath_ || !isOnNavMesh()) return out;
    float straight[kMaxStraight * 3];
    int count = 0;
    const dtStatus st = sys->mesh()->query().findStraightPath(
        detail::DtPoint(s.pos).v, detail::DtPoint(s.target).v, s.corridor.getPath(),
        s.corridor.getPathCount(), straight, nullptr, nullptr, &count, kMaxStraight);
    if (dtStatusFailed(st)) return out;
    for (int i = 0; i < count; ++i)
        out.corners.push_back(detail::FromDt(&straight[i * 3]));
    if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) out.corners.push_back(s.target);
    out.status = status_;
    return out;
}

float NavMeshAgent::remainingDistance() const {
    return Remaining(nullptr);
}

float NavMeshAgent::Remaining(Corners* ahead) const {
    const State& s = *state_;
    if (!hasPath_) return 0;
    if (!s.remainingDirty) return s.remaining;
    s.remainingDirty = false;
    const NavMeshSystem* sys = System();
    if (sys == nullptr || !isOnNavMesh()) return s.remaining = 0;
    if (s.tailKnown) {
        // The first corner is the same however many are asked for (two: the start comes first).
        Corners own;
        Corners& c = ahead != nullptr ? *ahead : own;
        if (c.n < 0) {
            const dtQueryFilter filter = detail::DetourMesh::Filter(areaMask, sys->areaCosts());
            c.n = s.corridor.findCorners(c.v, c.flags, c.refs, ahead != nullptr ? kCornersPerStep : 2,
                                         &sys->mesh()->query(), &filter);
        }
        if (c.n > 0 && Vector3::Distance(detail::FromDt(c.v), s.nextCorner) < 1e-3f)
            return s.remaining = Vector3::Distance(s.pos, s.nextCorner) + s.tail;
    }
    const NavMeshPath p = path();
    if (p.corners.size() < 2) return s.remaining = 0;
    s.nextCorner = p.corners[1];
    s.tail = p.length() - Vector3::Distance(p.corners[0], p.corners[1]);
    s.tailKnown = true;
    return s.remaining = Vector3::Distance(s.pos, s.nextCorner) + s.tail;
}

void NavMeshAgent::Turn(const Vector3& direction, float dt) {
    if (!updateRotation || !(angularSpeed > 0)) return;
    Transform& t = transform();
    const Quaternion current = t.rotation();
    Quaternion goal;
    if (updateUpAxis) {
        const Vector3 flat{direction.x, 0, direction.z};
        if (flat.sqrMagnitude() < 1e-8f) return;
        goal = Quaternion::LookRotation(flat.normalized(), Vector3::up);
    } else {
        // Turn about the object's own up only, so a tilt set by other code stays.
        const Vector3 up = current * Vector3::up;
        const Vector3 across = Vector3::ProjectOnPlane(direction, up);
        if (across.sqrMagnitude() < 1e-8f) return;
        goal = Quaternion::LookRotation(across.normalized(), up);
    }
    t.SetRotation(Quaternion::RotateTowards(current, goal, angularSpeed * dt));
}

void NavMeshAgent::Simulate(NavMeshSystem& system, float dt) {
    State& s = *state_;
    if (system.mesh() == nullptr) return;
    if (s.version != system.meshVersion()) {
        const bool hadPath = hasPath_;
        if (!Seat(system)) return;
        if (hadPath && !Plan(system, s.asked)) ResetPath();
    }
    detail::DetourMesh& mesh = *system.mesh();
    const dtQueryFilter filter = detail::DetourMesh::Filter(areaMask, system.areaCosts());

    // Other code moved the object (a character controller, a teleport): follow it.
    if (updatePosition && Vector3::Distance(transform().position(), s.lastSeen) > kSame) {
        const Vector3 feet = Feet();
        const bool moved = s.corridor.movePosition(detail::DtPoint(feet).v, &mesh.query(), &filter);
        if (moved && Flat(detail::FromDt(s.corridor.getPos()), feet) <= std::max(0.5f, radius)) {
            s.pos = detail::FromDt(s.corridor.getPos());
            s.lastSeen = transform().position();
            s.PathChanged();
        } else {
            const bool hadPath = hasPath_;
            if (!Seat(system)) return;
            if (hadPath && !Plan(system, s.asked)) ResetPath();
        }
    }
    if (!(dt > 0)) return;
    if (!hasPath_) {
        velocity_ = Vector3::zero;
        currentSpeed_ = 0;
        return;
    }

    // A path cut short by the search's limits is searched on from near its end.
    if (s.truncated && status_ == NavMeshPathStatus::PathPartial && remainingDistance() < kContinueWithin &&
        !Plan(system, s.asked))
        ResetPath();
    if (!hasPath_) return;
    Corners ahead;
    const float remaining = Remaining(&ahead);
    float wanted = isStopped || remaining <= stoppingDistance ? 0.0f : std::max(0.0f, speed);
    if (autoBraking && wanted > 0)
        wanted =
            std::min(wanted, std::sqrt(2.0f * std::max(0.0f, acceleration) * (remaining - stoppingDistance)));
    currentSpeed_ = math::MoveTowards(currentSpeed_, wanted, std::max(0.0f, acceleration) * dt);
    if (currentSpeed_ <= 0) {
        velocity_ = Vector3::zero;
        return;
    }

    // Walk the step along the corners, so a turn is taken at its corner, not cut.
    const Vector3 before = s.pos;
    float left = std::min(currentSpeed_ * dt, remaining);
    Vector3 heading;
    for (int round = 0; round < 4 && left > 1e-6f; ++round) {
        if (round > 0 || ahead.n < 0)
            ahead.n = s.corridor.findCorners(ahead.v, ahead.flags, ahead.refs, kCornersPerStep, &mesh.query(),
                                             &filter);
        const int n = ahead.n;
        const float* corners = ahead.v;
        const unsigned char* flags = ahead.flags;
        if (n <= 0) break;
        bool reachedEnd = false;
        for (int i = 0; i < n && left > 1e-6f; ++i) {
            const Vector3 corner = detail::FromDt(&corners[i * 3]);
            const Vector3 from = detail::FromDt(s.corridor.getPos());
            const float d = Vector3::Distance(from, corner);
            heading = corner - from;
            Vector3 to = corner;
            if (d > left) to = from + heading * (left / d);
            s.corridor.movePosition(detail::DtPoint(to).v, &mesh.query(), &filter);
            if ((flags[i] & DT_STRAIGHTPATH_END) != 0 && d <= left) reachedEnd = true;
            left -= std::min(d, left);
        }
        if (reachedEnd) break;
    }
    s.pos = detail::FromDt(s.corridor.getPos());
    s.remainingDirty = true;  // the corners ahead stay, so the tail does
    const Vector3 moved = s.pos - before;
    velocity_ = moved / dt;
    Turn(moved.sqrMagnitude() > 1e-10f ? moved : heading, dt);
    if (updatePosition) transform().SetPosition(s.pos + Lift());
    s.lastSeen = transform().position();
}

}  // namespace ff
