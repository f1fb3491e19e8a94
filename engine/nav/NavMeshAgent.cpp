#include "engine/nav/NavMeshAgent.h"

#include <DetourCommon.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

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
// How far the end of a path may be slid (in total, since the last search) before the path is
// searched again: beyond that a slid corridor can wind more than a fresh path would.
constexpr float kMinReplanDrift = 1.0f;
constexpr float kReplanDriftShare = 0.1f;
// Destinations are put on the mesh within this box.
const Vector3 kTargetExtents{5, 5, 5};
constexpr float kSame = 1e-4f;
constexpr float kContinueWithin = 5.0f;
// A step that ends farther than this from where it aimed (the surface turned it) has left the
// line to the next corner: the corners are string-pulled again from there.
constexpr float kOffLine = 1e-3f;
// Corners one step may pass (a fast agent on a zigzag).
constexpr int kCornersPerStep = 16;
// Directions closer than this (the sine of the angle between them) turn to the same heading.
constexpr float kSameHeading = 1e-4f;

float Flat(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The polygons are all of areas of the lowest cost (1): a straight line over them is the
// cheapest way there is.
bool Cheapest(const dtNavMeshQuery& query, const dtQueryFilter& filter, const dtPolyRef* polys, int count) {
    const dtNavMesh& mesh = *query.getAttachedNavMesh();
    for (int i = 0; i < count; ++i) {
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(mesh.getTileAndPolyByRef(polys[i], &tile, &poly)) ||
            filter.getAreaCost(poly->getArea()) > 1.0f)
            return false;
    }
    return true;
}

// The polygons from the one the agent stands on to the one its path ends in, with where it
// stands and where the path ends. A step that stays on the agent's polygon costs a height read
// (on a level one, only the test that it is still inside); one that leaves it moves over the
// surface and drops the polygons left behind. A slide of the end within the end polygon only
// moves the end point.
class Corridor {
public:
    static constexpr int kRoom = kMaxPathPolys + 1;  // the merges want room beyond the longest path

    void Reset(dtPolyRef ref, const Vector3& at) {
        standing_ = {};  // perhaps of another mesh
        polys_[0] = ref;
        count_ = 1;
        pos_ = target_ = at;
    }
    void Set(const Vector3& target, const dtPolyRef* polys, int count) {
        count_ = std::clamp(count, 1, kMaxPathPolys);
        std::copy(polys, polys + count_, polys_.begin());
        target_ = target;
    }
    [[nodiscard]] dtPolyRef first() const { return count_ > 0 ? polys_[0] : 0; }
    [[nodiscard]] dtPolyRef last() const {
        return count_ > 0 ? polys_[static_cast<std::size_t>(count_ - 1)] : 0;
    }
    [[nodiscard]] const dtPolyRef* polys() const { return polys_.data(); }
    [[nodiscard]] int count() const { return count_; }
    [[nodiscard]] const Vector3& pos() const { return pos_; }
    [[nodiscard]] const Vector3& target() const { return target_; }

    // Moves the position towards `to` over the surface, onto its height.
    bool MovePosition(const Vector3& to, const dtNavMeshQuery& query, const dtQueryFilter& filter) {
        const detail::DtPoint p(to);
        float height = 0;
        const Standing& on = StandingOn(query);
        if (on.level) {
            if (dtPointInPolygon(p.v, on.verts, on.count)) {
                pos_ = {to.x, on.height, to.z};
                return true;
            }
        } else if (dtStatusSucceed(query.getPolyHeight(polys_[0], p.v, &height))) {
            pos_ = {to.x, height, to.z};
            return true;
        }
        float result[3];
        dtPolyRef visited[kMaxVisited];
        int n = 0;
        if (dtStatusFailed(query.moveAlongSurface(polys_[0], detail::DtPoint(pos_).v, p.v, &filter, result,
                                                  visited, &n, kMaxVisited)))
            return false;
        count_ = dtMergeCorridorStartMoved(polys_.data(), count_, kRoom, visited, n);
        height = pos_.y;
        if (dtStatusSucceed(query.getPolyHeight(polys_[0], result, &height))) result[1] = height;
        pos_ = detail::FromDt(result);
        return true;
    }
    // Moves the end towards `to` over the surface.
    bool MoveTarget(const Vector3& to, const dtNavMeshQuery& query, const dtQueryFilter& filter) {
        const detail::DtPoint p(to);
        float height = 0;
        if (dtStatusSucceed(query.getPolyHeight(last(), p.v, &height))) {
            target_ = to;
            return true;
        }
        float result[3];
        dtPolyRef visited[kMaxVisited];
        int n = 0;
        if (dtStatusFailed(query.moveAlongSurface(last(), detail::DtPoint(target_).v, p.v, &filter, result,
                                                  visited, &n, kMaxVisited)))
            return false;
        count_ = dtMergeCorridorEndMoved(polys_.data(), count_, kRoom, visited, n);
        target_ = detail::FromDt(result);
        return true;
    }
    // Where the line towards `next` is clear (up to `range`) and no dearer than the cheapest
    // area, the start of the corridor takes it.
    void Shortcut(const Vector3& next, float range, const dtNavMeshQuery& query,
                  const dtQueryFilter& filter) {
        float dist = Flat(pos_, next);
        if (dist < 0.01f) return;
        dist = std::min(dist + 0.01f, range);  // a little beyond
        const Vector3 goal = pos_ + (next - pos_) * (range / dist);
        constexpr int kMaxRay = 32;
        dtPolyRef visited[kMaxRay];
        int n = 0;
        float hit = 0, normal[3];
        if (dtStatusFailed(query.raycast(polys_[0], detail::DtPoint(pos_).v, detail::DtPoint(goal).v, &filter,
                                         &hit, normal, visited, &n, kMaxRay)))
            return;
        if (n > 1 && hit > 0.99f && Cheapest(query, filter, visited, n))
            count_ = dtMergeCorridorStartShortcut(polys_.data(), count_, kRoom, visited, n);
    }

private:
    static constexpr int kMaxVisited = 16;

    // The polygon the agent stands on as a step reads it: its outline, and whether it is level
    // (most of a floor is), so that a step on it needs no search of its detail triangles.
    struct Standing {
        dtPolyRef ref = 0;
        float verts[DT_VERTS_PER_POLYGON * 3];
        int count = 0;
        bool level = false;
        float height = 0;
    };
    const Standing& StandingOn(const dtNavMeshQuery& query) {
        if (standing_.ref == polys_[0]) return standing_;
        standing_ = {};
        standing_.ref = polys_[0];
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusFailed(query.getAttachedNavMesh()->getTileAndPolyByRef(polys_[0], &tile, &poly)) ||
            poly->getType() != DT_POLYTYPE_GROUND || tile->detailMeshes == nullptr)
            return standing_;
        standing_.count = poly->vertCount;
        for (int i = 0; i < poly->vertCount; ++i)
            std::copy_n(&tile->verts[poly->verts[i] * 3], 3, &standing_.verts[i * 3]);
        const float y = standing_.verts[1];
        bool level = true;
        for (int i = 1; i < poly->vertCount && level; ++i)
            level = standing_.verts[i * 3 + 1] == y;
        const dtPolyDetail& detail = tile->detailMeshes[poly - tile->polys];
        for (unsigned int i = 0; i < detail.vertCount && level; ++i)
            level = tile->detailVerts[(detail.vertBase + i) * 3 + 1] == y;
        standing_.level = level;
        standing_.height = y;
        return standing_;
    }

    Standing standing_;
    std::array<dtPolyRef, kRoom> polys_{};
    int count_ = 0;
    Vector3 pos_, target_;
};

}  // namespace

struct NavMeshAgent::End {
    Vector3 point;
    dtPolyRef ref = 0;
};

struct NavMeshAgent::State {
    Corridor corridor;
    int version = -1;        // mesh version it is seated on; -1 when not seated
    Vector3 pos;             // feet, on the mesh
    Vector3 target;          // end of the path, on the mesh
    Vector3 asked;           // the destination put on the mesh (beyond the end of a partial path)
    dtPolyRef askedOn = 0;   // its polygon
    float drift = 0;         // how far the end has slid since the last search
    bool truncated = false;  // the search stopped short (too long a path), not the mesh
    Vector3 lastSeen;        // the object's position after the last sync or move

    // The filter of its area mask and the system's costs, made again when either changes.
    dtQueryFilter filter;
    int filterMask = 0;
    int filterCosts = -1;

    // The corners of the path as string-pulled when the corridor last changed: [0] where the
    // agent stood, then the turns, then the end. Walking the straight line to corner `next`
    // leaves the ones after it as they are, so they are found again only when the corridor
    // changes or a step leaves the line. `rest[i]` is the length of the path from corner i to
    // the end, so the distance left is one subtraction away. `cut`: the list stops short of the
    // end (more corners than one string-pull returns); the end itself is its last entry.
    std::vector<Vector3> corners;
    std::vector<float> rest;
    std::vector<dtPolyRef> refs;  // the polygon entered at each corner
    std::size_t next = 1;
    bool cornersKnown = false;
    bool endOnly = false;  // since they were pulled, only the end point moved
    bool cut = false;

    // The heading last turned to and the rotation that gave; a body already facing it along
    // the same direction is not turned again.
    Vector3 heading;
    Quaternion facing;
    bool faced = false;

    void PathChanged() {
        cornersKnown = false;
        endOnly = false;
    }
    // Only the end point moved, within the end polygon.
    void EndMoved() {
        endOnly = cornersKnown || endOnly;
        cornersKnown = false;
    }

    const dtQueryFilter& Filter(int areaMask, const NavMeshSystem& system) {
        if (filterMask != areaMask || filterCosts != system.areaCostsVersion()) {
            filter = detail::DetourMesh::Filter(areaMask, system.areaCosts());
            filterMask = areaMask;
            filterCosts = system.areaCostsVersion();
        }
        return filter;
    }

    // String-pulls the corridor from the agent's position, when the corners are not known.
    void FindCorners(const detail::DetourMesh& mesh) {
        if (cornersKnown) return;
        cornersKnown = true;
        if (std::exchange(endOnly, false) && PullEnd(mesh)) return;
        corners.clear();
        refs.clear();
        next = 1;
        cut = false;
        float straight[kMaxStraight * 3];
        dtPolyRef entered[kMaxStraight];
        int count = 0;
        const dtStatus st =
            mesh.query().findStraightPath(detail::DtPoint(pos).v, detail::DtPoint(target).v, corridor.polys(),
                                          corridor.count(), straight, nullptr, entered, &count, kMaxStraight);
        if (dtStatusSucceed(st)) {
            for (int i = 0; i < count; ++i) {
                corners.push_back(detail::FromDt(&straight[i * 3]));
                refs.push_back(entered[i]);
            }
            if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) {
                corners.push_back(target);
                refs.push_back(0);
                cut = true;
            }
        }
        Measure();
    }

    // Only the end point moved (within the end polygon) since the corners were pulled: where a
    // turn lies ahead, the path up to the last turn stays, and only the stretch from there is
    // pulled again. It holds if the path still bends the same way at that turn (a string taut
    // at every bend is the shortest one); otherwise the whole corridor is pulled.
    bool PullEnd(const detail::DetourMesh& mesh) {
        const std::size_t m = corners.size();
        if (cut || m < 3 || next + 2 > m) return false;
        const std::size_t turn = m - 2;
        int from = -1;  // the polygon entered at the turn, in the corridor as it is now
        for (int i = 0; i < corridor.count() && from < 0; ++i)
            if (corridor.polys()[i] == refs[turn]) from = i;
        if (from < 0) return false;
        float straight[kMaxStraight * 3];
        dtPolyRef entered[kMaxStraight];
        int count = 0;
        const dtStatus st = mesh.query().findStraightPath(
            detail::DtPoint(corners[turn]).v, detail::DtPoint(target).v, corridor.polys() + from,
            corridor.count() - from, straight, nullptr, entered, &count, kMaxStraight);
        if (dtStatusFailed(st) || dtStatusDetail(st, DT_BUFFER_TOO_SMALL) || count < 2 ||
            Flat(detail::FromDt(straight), corners[turn]) > 1e-4f)
            return false;
        auto cross = [](const Vector3& a, const Vector3& b) { return a.x * b.z - a.z * b.x; };
        const Vector3 in = corners[turn] - corners[turn - 1];
        const Vector3 out = detail::FromDt(&straight[3]) - corners[turn];
        const float now = cross(in, out), was = cross(in, corners[m - 1] - corners[turn]);
        if (!(now * was > 0) || !(std::abs(now) > 1e-3f * in.magnitude() * out.magnitude())) return false;
        corners.resize(turn + 1);
        refs.resize(turn + 1);
        for (int i = 1; i < count; ++i) {
            corners.push_back(detail::FromDt(&straight[i * 3]));
            refs.push_back(entered[i]);
        }
        Measure();
        return true;
    }

    void Measure() {
        rest.resize(corners.size());
        float sum = 0;
        for (std::size_t i = corners.size(); i-- > 0;) {
            if (i + 1 < corners.size()) sum += Vector3::Distance(corners[i], corners[i + 1]);
            rest[i] = sum;
        }
    }

    [[nodiscard]] float Remaining() const {
        if (next >= corners.size()) return 0;
        return Vector3::Distance(pos, corners[next]) + rest[next];
    }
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
    if (mesh != nullptr && IsFinite(feet))
        ref = mesh->Nearest(feet, SeatReach(), s.Filter(areaMask, system), point);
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
    s.corridor.Reset(ref, point);
    s.pos = point;
    s.version = system.meshVersion();
    s.lastSeen = transform().position();
    s.PathChanged();
    return true;
}

bool NavMeshAgent::FindEnd(const NavMeshSystem& system, const Vector3& target, End& end) const {
    State& s = *state_;
    const detail::DetourMesh& mesh = *system.mesh();
    const dtQueryFilter& filter = s.Filter(areaMask, system);
    // A chased target mostly stays over the polygon the path already ends in, or steps onto one
    // next to it. Over one of those and within the climb of its surface, that polygon is the
    // nearest (the box query would find the same point), and a height read costs far less than
    // a box query.
    if (hasPath_) {
        const dtNavMesh& nav = mesh.mesh();
        const detail::DtPoint at(target);
        auto over = [&](dtPolyRef ref, const dtMeshTile* tile, const dtPoly* poly) {
            float surface = 0;
            if ((poly->flags & filter.getIncludeFlags()) == 0 ||
                (poly->flags & filter.getExcludeFlags()) != 0 ||
                dtStatusFailed(mesh.query().getPolyHeight(ref, at.v, &surface)) ||
                !(std::abs(target.y - surface) <= tile->header->walkableClimb))
                return false;
            end.point = {target.x, surface, target.z};
            end.ref = ref;
            return true;
        };
        // The polygon and the ones linked to it.
        auto around = [&](dtPolyRef ref) {
            const dtMeshTile* tile = nullptr;
            const dtPoly* poly = nullptr;
            if (ref == 0 || dtStatusFailed(nav.getTileAndPolyByRef(ref, &tile, &poly))) return false;
            if (over(ref, tile, poly)) return true;
            for (unsigned int l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
                const dtPolyRef next = tile->links[l].ref;
                const dtMeshTile* nextTile = nullptr;
                const dtPoly* nextPoly = nullptr;
                if (next != 0 && dtStatusSucceed(nav.getTileAndPolyByRef(next, &nextTile, &nextPoly)) &&
                    over(next, nextTile, nextPoly))
                    return true;
            }
            return false;
        };
        // Out of reach (on a crate), it stays by the polygon it was last found on.
        if (around(s.corridor.last()) || (s.askedOn != s.corridor.last() && around(s.askedOn))) return true;
    }
    end.ref = mesh.Nearest(target, kTargetExtents, filter, end.point);
    return end.ref != 0;
}

bool NavMeshAgent::PlanTo(NavMeshSystem& system, const Vector3& target) {
    End end;
    return FindEnd(system, target, end) && Plan(system, end);
}

bool NavMeshAgent::Plan(NavMeshSystem& system, const End& to) {
    State& s = *state_;
    const detail::DetourMesh& mesh = *system.mesh();
    const dtQueryFilter& filter = s.Filter(areaMask, system);
    ++searches_;
    system.CountPathSearch();
    // A destination in another part of the mesh is out of reach for certain: the path heads
    // for the reachable point nearest it, rather than have the search comb all the mesh it can
    // reach before it gives up (ten times the cost, for a chased creature on a crate).
    End goal = to;
    bool away = false;
    const int home = mesh.Island(s.corridor.first(), filter);
    if (home >= 0 && mesh.Island(to.ref, filter) != home) {
        End near;
        near.ref = mesh.NearestOn(home, to.point, kTargetExtents, filter, near.point);
        if (near.ref != 0) {
            goal = near;
            away = true;
        }
    }
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    float start[3], end[3];
    detail::ToDt(s.pos, start);
    detail::ToDt(goal.point, end);
    bool partial = away;
    // The search goes by polygon edges, and round the long thin polygons of a monotone mesh it
    // can pick a way round an obstacle that the straight line does not meet: where the line
    // to the end is clear (and crosses no dearer area), the corridor takes it. Tried first, it
    // spares the search (a chaser near its quarry mostly sees it).
    float hit = 0, normal[3];
    const dtStatus ray = mesh.query().raycast(s.corridor.first(), start, end, &filter, &hit, normal, polys,
                                              &count, kMaxPathPolys);
    if (dtStatusSucceed(ray) && !dtStatusDetail(ray, DT_BUFFER_TOO_SMALL) && hit == FLT_MAX && count > 0 &&
        polys[count - 1] == goal.ref && Cheapest(mesh.query(), filter, polys, count)) {
        s.corridor.Set(goal.point, polys, count);
        s.truncated = false;
    } else {
        const dtStatus st = mesh.query().findPath(s.corridor.first(), goal.ref, start, end, &filter, polys,
                                                  &count, kMaxPathPolys);
        if (dtStatusFailed(st) || count == 0) return false;
        const bool short_ = polys[count - 1] != goal.ref;
        s.truncated =
            short_ && (dtStatusDetail(st, DT_BUFFER_TOO_SMALL) || dtStatusDetail(st, DT_OUT_OF_NODES));
        if (short_) {
            // Ends at the reachable point nearest the target.
            float closest[3];
            if (dtStatusSucceed(mesh.query().closestPointOnPoly(polys[count - 1], end, closest, nullptr)))
                goal.point = detail::FromDt(closest);
            detail::ToDt(goal.point, end);
        }
        s.corridor.Set(goal.point, polys, count);
        if (!short_)
            s.corridor.Shortcut(goal.point, Vector3::Distance(s.pos, goal.point) + 0.1f, mesh.query(),
                                filter);
        partial = partial || short_;
    }
    status_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    s.asked = to.point;
    s.askedOn = to.ref;
    s.target = goal.point;
    s.drift = 0;
    s.PathChanged();
    hasPath_ = true;
    return true;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    NavMeshSystem* sys = System();
    if (sys == nullptr || !isActiveAndEnabled() || !IsFinite(target)) return false;
    if (state_->version != sys->meshVersion() && !Seat(*sys)) return false;
    State& s = *state_;
    End end;
    if (!FindEnd(*sys, target, end)) return false;
    if (hasPath_) {
        const float allowed =
            std::max(kMinReplanDrift, kReplanDriftShare * Vector3::Distance(s.pos, end.point));
        // Out of reach: a search would end at the same place until the target moves well away.
        if (status_ == NavMeshPathStatus::PathPartial) {
            if (Vector3::Distance(end.point, s.asked) <= allowed) return true;
            return Plan(*sys, end);
        }
        const float moved = Vector3::Distance(end.point, s.target);
        if (moved < kSame) return true;
        if (s.drift + moved <= allowed) {
            const detail::DetourMesh& mesh = *sys->mesh();
            const dtPolyRef endBefore = s.corridor.last();
            const int countBefore = s.corridor.count();
            // Slide the end of the corridor; it only counts if it got all the way.
            if (s.corridor.MoveTarget(end.point, mesh.query(), s.Filter(areaMask, *sys)) &&
                s.corridor.last() == end.ref && Flat(s.corridor.target(), end.point) < 0.01f) {
                s.drift += moved;
                s.target = s.corridor.target();
                s.asked = s.target;
                s.askedOn = end.ref;
                if (end.ref == endBefore && s.corridor.count() == countBefore) {
                    s.EndMoved();
                } else {
                    s.PathChanged();
                }
                return true;
            }
        }
    }
    return Plan(*sys, end);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    NavMeshSystem* sys = System();
    if (sys == nullptr || sys->mesh() == nullptr || !IsFinite(position)) return false;
    State& s = *state_;
    Vector3 point;
    const dtPolyRef ref = sys->mesh()->Nearest(position, SeatReach(), s.Filter(areaMask, *sys), point);
    if (ref == 0) return false;
    s.corridor.Reset(ref, point);
    s.pos = point;
    s.version = sys->meshVersion();
    s.PathChanged();
    velocity_ = Vector3::zero;
    currentSpeed_ = 0;
    if (updatePosition) transform().SetPosition(point + Lift());
    s.lastSeen = transform().position();
    if (hasPath_ && !PlanTo(*sys, s.asked)) ResetPath();
    return true;
}

void NavMeshAgent::ResetPath() {
    State& s = *state_;
    hasPath_ = false;
    status_ = NavMeshPathStatus::PathInvalid;
    velocity_ = Vector3::zero;
    currentSpeed_ = 0;
    if (s.version >= 0) s.corridor.Reset(s.corridor.first(), s.pos);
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
    State& s = *state_;
    if (!hasPath_ || !isOnNavMesh()) return out;
    s.FindCorners(*sys->mesh());
    if (s.corners.empty()) return out;
    out.corners.reserve(s.corners.size() - std::min(s.next, s.corners.size()) + 1);
    out.corners.push_back(s.pos);
    out.corners.insert(out.corners.end(),
                       s.corners.begin() + static_cast<std::ptrdiff_t>(std::min(s.next, s.corners.size())),
                       s.corners.end());
    out.status = status_;
    return out;
}

float NavMeshAgent::remainingDistance() const {
    const NavMeshSystem* sys = System();
    return sys != nullptr ? Remaining(*sys) : 0;
}

float NavMeshAgent::Remaining(const NavMeshSystem& system) const {
    State& s = *state_;
    if (!hasPath_ || system.mesh() == nullptr || s.version != system.meshVersion()) return 0;
    s.FindCorners(*system.mesh());
    return s.Remaining();
}

void NavMeshAgent::Turn(const Vector3& direction, float dt) {
    if (!updateRotation || !(angularSpeed > 0)) return;
    State& s = *state_;
    Transform& t = transform();
    const Quaternion current = t.rotation();
    const Vector3 up = updateUpAxis ? Vector3::up : current * Vector3::up;
    // With the up axis kept upright it turns about the vertical; without, about the object's
    // own up only, so a tilt set by other code stays.
    const Vector3 across =
        updateUpAxis ? Vector3{direction.x, 0, direction.z} : Vector3::ProjectOnPlane(direction, up);
    const float length = across.magnitude();
    if (!(length > 1e-4f)) return;
    const Vector3 heading = across / length;
    // Facing the same way as when it last turned all the way: nothing to do (the common case,
    // walking a straight stretch).
    if (s.faced && current == s.facing && Vector3::Cross(heading, s.heading).magnitude() < kSameHeading &&
        Vector3::Dot(heading, s.heading) > 0)
        return;
    Quaternion turned;
    bool reached = false;
    const float step = angularSpeed * dt;
    if (updateUpAxis && current.x == 0 && current.z == 0) {
        // Upright already: a turn about the vertical is a change of one angle.
        const float from = 2 * std::atan2(current.y, current.w);
        float by = std::remainder(std::atan2(heading.x, heading.z) - from, 2 * math::kPi);
        const float most = step * math::kDeg2Rad;
        reached = std::abs(by) <= most;
        if (!reached) by = std::copysign(most, by);
        const float half = 0.5f * (from + by);
        turned = {0, std::sin(half), 0, std::cos(half)};
    } else {
        const Quaternion goal = Quaternion::LookRotation(heading, up);
        turned = Quaternion::RotateTowards(current, goal, step);
        reached = turned == goal;
    }
    t.SetRotation(turned);
    s.faced = reached;
    s.heading = heading;
    s.facing = t.rotation();
}

void NavMeshAgent::Simulate(NavMeshSystem& system, float dt) {
    State& s = *state_;
    if (system.mesh() == nullptr) return;
    if (s.version != system.meshVersion()) {
        const bool hadPath = hasPath_;
        if (!Seat(system)) return;
        if (hadPath && !PlanTo(system, s.asked)) ResetPath();
    }
    const detail::DetourMesh& mesh = *system.mesh();
    const dtQueryFilter& filter = s.Filter(areaMask, system);

    // Other code moved the object (a character controller, a teleport): follow it.
    if (updatePosition && Vector3::Distance(transform().position(), s.lastSeen) > kSame) {
        const Vector3 feet = Feet();
        const bool moved = s.corridor.MovePosition(feet, mesh.query(), filter);
        if (moved && Flat(s.corridor.pos(), feet) <= std::max(0.5f, radius)) {
            s.pos = s.corridor.pos();
            s.lastSeen = transform().position();
            s.PathChanged();
        } else {
            const bool hadPath = hasPath_;
            if (!Seat(system)) return;
            if (hadPath && !PlanTo(system, s.asked)) ResetPath();
        }
    }
    if (!(dt > 0)) return;
    if (!hasPath_) {
        velocity_ = Vector3::zero;
        currentSpeed_ = 0;
        return;
    }

    // A path cut short by the search's limits is searched on from near its end.
    if (s.truncated && status_ == NavMeshPathStatus::PathPartial && Remaining(system) < kContinueWithin &&
        !PlanTo(system, s.asked))
        ResetPath();
    if (!hasPath_) return;
    const float remaining = Remaining(system);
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
    for (int i = 0; i < kCornersPerStep && left > 1e-6f; ++i) {
        s.FindCorners(mesh);
        if (s.next >= s.corners.size()) break;
        if (s.cut && s.next + 1 == s.corners.size()) {
            // The end of a list that stops short: string-pull the rest from here.
            s.PathChanged();
            s.FindCorners(mesh);
            if (s.next >= s.corners.size()) break;
        }
        const Vector3 corner = s.corners[s.next];
        const float d = Vector3::Distance(s.pos, corner);
        heading = corner - s.pos;
        const bool reached = d <= left;
        const Vector3 to = reached ? corner : s.pos + heading * (left / d);
        s.corridor.MovePosition(to, mesh.query(), filter);
        s.pos = s.corridor.pos();
        left -= std::min(d, left);
        if (reached) ++s.next;
        if (Flat(s.pos, to) > kOffLine) s.PathChanged();
        if (reached && s.next >= s.corners.size()) break;  // the end
    }
    const Vector3 moved = s.pos - before;
    velocity_ = moved / dt;
    Turn(moved.sqrMagnitude() > 1e-10f ? moved : heading, dt);
    if (updatePosition) transform().SetPosition(s.pos + Lift());
    s.lastSeen = transform().position();
}

}  // namespace ff
