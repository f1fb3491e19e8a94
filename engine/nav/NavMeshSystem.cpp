/*
 * Bakes the navigation mesh, answers queries on it and steps the agents. Markers supply the
 * geometry and the scene its settings; Bake turns both into a mesh, or reads it from the cache
 * folder when the same input was baked before. Queries and the agent step reach the mesh through
 * Fresh(), which bakes first if it is stale. A const call can therefore replace mesh_, and a
 * pointer taken from mesh() must not be held across a bake.
 */
#include "engine/nav/NavMeshSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/DebugDraw.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavMeshStatic.h"
#include "engine/nav/detail/BakeCache.h"
#include "engine/nav/detail/DetourMesh.h"

namespace ff {
namespace {

// The cost array is handed to DetourMesh::Filter, which takes one of exactly this size.
static_assert(NavMeshSystem::kAreaCount == detail::kNavAreaCount);

using detail::kMaxPathPolys;
using detail::kMaxStraight;
// The ends of a path asked for by code are put on the mesh within this box.
const Vector3 kEndExtents{2, 4, 2};

}  // namespace

NavMeshSystem::NavMeshSystem(World& world) : world_(world) {
    costs_.fill(1.0f);
}

// Defined here because unique_ptr needs the complete DetourMesh to delete it, and the header only
// declares it.
NavMeshSystem::~NavMeshSystem() = default;

NavMeshGeometry NavMeshSystem::CollectGeometry() const {
    NavMeshGeometry geometry;
    for (const NavMeshStatic* marker : world_.FindObjectsOfType<NavMeshStatic>())
        if (marker->enabled()) marker->CollectInto(geometry);
    return geometry;
}

NavMeshBuildSettings NavMeshSystem::SceneSettings() const {
    const NavMeshSettings* own = world_.FindObjectOfType<NavMeshSettings>();
    return own != nullptr ? own->settings() : NavMeshBuildSettings{};
}

void NavMeshSystem::Bake() {
    Bake(CollectGeometry(), SceneSettings());
}

void NavMeshSystem::Bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
    // Cleared even when the bake fails, so unusable input is not baked again by every query, only
    // after the next MarkStale or a direct Bake.
    stale_ = false;
    ++bakes_;
    ++version_;
    mesh_.reset();
    settings_ = settings;
    std::string problem;
    const std::filesystem::path folder = cacheFolder();
    // Empty geometry yields no mesh to keep, so the cache is bypassed.
    if (folder.empty() || geometry.empty()) {
        mesh_ = detail::DetourMesh::Bake(geometry, settings, problem);
    } else {
        const detail::BakeCache cache(folder, cacheBytes_);
        const uint64_t key = detail::BakeCache::Key(geometry, settings);
        bool damaged = false;
        // On a hit, `problem` receives the text the original bake reported, so a mesh that left
        // out bad triangles warns again when read from a file.
        mesh_ = cache.Load(key, settings, problem, damaged);
        if (mesh_ != nullptr) {
            ++cachedBakes_;
        } else {
            if (damaged)
                world_.log().Info("Navigation mesh: the kept bake " + cache.FileFor(key).string() +
                                  " is damaged; baked again");
            mesh_ = detail::DetourMesh::Bake(geometry, settings, problem);
            std::string error;
            // A failed store only costs a later bake its shortcut; the mesh in memory is used
            // either way. Failed bakes are not stored.
            if (mesh_ != nullptr && !cache.Store(key, *mesh_, problem, error))
                world_.log().Info("Navigation mesh: the bake is not kept (" + error + ")");
        }
    }
    if (mesh_ == nullptr && geometry.empty()) {
        // A menu scene has no ground to walk: not worth a warning.
        world_.log().Info("Navigation mesh: no collider is marked NavMeshStatic, so the mesh is empty");
    } else if (mesh_ == nullptr) {
        world_.log().Warning("Navigation mesh is empty: " + problem);
    } else if (!problem.empty()) {
        // A mesh and a problem can come together: bad triangles were left out and the rest was
        // baked.
        world_.log().Warning("Navigation mesh: " + problem);
    }
}

void NavMeshSystem::SetCacheFolder(const std::filesystem::path& folder, std::uintmax_t maxBytes) {
    cacheFolder_ = folder;
    cacheBytes_ = maxBytes;
    cacheSet_ = true;
}

std::filesystem::path NavMeshSystem::cacheFolder() const {
    // The flag tells an empty folder set on purpose, which turns the cache off, from one never
    // set.
    if (cacheSet_) return cacheFolder_;
    Preferences& prefs = world_.prefs();
    // Preferences at saves/prefs.json give saves/navmesh.
    return prefs.persistent() ? prefs.path().parent_path() / "navmesh" : std::filesystem::path();
}

detail::DetourMesh* NavMeshSystem::Fresh() const {
    // The result is still nullptr after a failed bake, so callers must test it.
    if (stale_) const_cast<NavMeshSystem*>(this)->Bake();
    return mesh_.get();
}

int NavMeshSystem::polygonCount() const {
    return Fresh() != nullptr ? mesh_->polygonCount() : 0;
}

std::vector<NavMeshTriangle> NavMeshSystem::Triangles() const {
    std::vector<NavMeshTriangle> out;
    if (Fresh() == nullptr) return out;
    const dtNavMesh& nav = mesh_->mesh();
    for (int i = 0; i < nav.getMaxTiles(); ++i) {
        const dtMeshTile* tile = nav.getTile(i);
        // Unused tile slots have no header.
        if (tile == nullptr || tile->header == nullptr) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& pd = tile->detailMeshes[p];
            auto vertex = [&](unsigned char k) {
                // Detail indices below vertCount are the polygon's own corners; higher ones
                // continue in the tile's detail vertices. With vertCount 4 and vertBase 10, k = 5
                // reads detail vertex 10 + 5 - 4 = 11.
                const float* v = k < poly.vertCount
                                     ? &tile->verts[poly.verts[k] * 3]
                                     : &tile->detailVerts[(pd.vertBase + k - poly.vertCount) * 3];
                return detail::FromDt(v);
            };
            for (int j = 0; j < pd.triCount; ++j) {
                // A detail triangle takes four bytes, three indices and one of edge flags, hence
                // the step of 4.
                const unsigned char* t = &tile->detailTris[(pd.triBase + static_cast<unsigned int>(j)) * 4];
                out.push_back({vertex(t[0]), vertex(t[1]), vertex(t[2]), poly.getArea()});
            }
        }
    }
    return out;
}

void NavMeshSystem::DrawDebugLines(const Color& color, float duration) const {
    auto& draw = world_.GetSystem<DebugDraw>();
    // Tested before Triangles(), which copies the whole surface and may start a bake.
    if (!draw.enabled()) return;
    for (const NavMeshTriangle& t : Triangles()) {
        draw.AddLine(t.a, t.b, color, duration);
        draw.AddLine(t.b, t.c, color, duration);
        draw.AddLine(t.c, t.a, color, duration);
    }
}

bool NavMeshSystem::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance,
                                   int areaMask) const {
    hit = NavMeshHit{};
    // The negated test refuses NaN as well as negative distances.
    if (Fresh() == nullptr || !(maxDistance >= 0) || !IsFinite(source)) return false;
    // A reach of 0 still finds a point that is on the mesh (an agent sampling where it stands).
    const float reach = std::clamp(maxDistance, 0.01f, 1e5f);
    const dtQueryFilter filter = detail::DetourMesh::Filter(areaMask, costs_);
    Vector3 point;
    const dtPolyRef ref = mesh_->Nearest(source, {reach, reach, reach}, filter, point);
    if (ref == 0) return false;
    const float distance = Vector3::Distance(source, point);
    // The search box reaches further at its corners than along its axes: with maxDistance 1, a
    // point off by (0.8, 0, 0.8) is inside the box but 1.13 away, so it is refused. The small
    // allowance is for rounding.
    if (distance > maxDistance + 1e-4f) return false;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh_->mesh().getTileAndPolyByRefUnsafe(ref, &tile, &poly);
    hit.position = point;
    hit.distance = distance;
    // One bit, in the same form as areaMask: area 3 gives 8.
    hit.mask = 1 << poly->getArea();
    hit.hit = true;
    return true;
}

bool NavMeshSystem::CalculatePath(const Vector3& source, const Vector3& target, int areaMask,
                                  NavMeshPath& path) const {
    // Cleared before the checks, so a failed call leaves no corners from an earlier path.
    path.ClearCorners();
    if (Fresh() == nullptr || !IsFinite(source) || !IsFinite(target)) return false;
    const dtQueryFilter filter = detail::DetourMesh::Filter(areaMask, costs_);
    Vector3 start, end;
    const dtPolyRef startRef = mesh_->Nearest(source, kEndExtents, filter, start);
    const dtPolyRef endRef = mesh_->Nearest(target, kEndExtents, filter, end);
    if (startRef == 0 || endRef == 0) return false;
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const detail::DtPoint a(start), b(end);
    if (dtStatusFailed(
            mesh_->query().findPath(startRef, endRef, a.v, b.v, &filter, polys, &count, kMaxPathPolys)) ||
        count == 0)
        return false;
    // When the target cannot be reached, findPath still succeeds with a corridor to the closest
    // polygon it found, so only the last polygon tells a partial path from a complete one.
    const bool partial = polys[count - 1] != endRef;
    float goal[3] = {b.v[0], b.v[1], b.v[2]};
    // The straight path must end on the corridor, so the target is replaced by the nearest point
    // of its last polygon.
    if (partial) mesh_->query().closestPointOnPoly(polys[count - 1], b.v, goal, nullptr);
    float straight[kMaxStraight * 3];
    int corners = 0;
    if (dtStatusFailed(mesh_->query().findStraightPath(a.v, goal, polys, count, straight, nullptr, nullptr,
                                                       &corners, kMaxStraight)))
        return false;
    for (int i = 0; i < corners; ++i)
        path.corners.push_back(detail::FromDt(&straight[i * 3]));
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

void NavMeshSystem::SetAreaCost(int area, float cost) {
    if (area < 0 || area >= kAreaCount || std::isnan(cost)) {
        world_.log().Warning("NavMesh.SetAreaCost: area " + std::to_string(area) + " is not 0.." +
                             std::to_string(kAreaCount - 1) + " or the cost is not a number; ignored");
        return;
    }
    // Detour's search estimates the remaining cost from straight distance. A cost below 1 would
    // make that estimate too high and the chosen path not the cheapest, so 0.5 is stored as 1.
    costs_[static_cast<std::size_t>(area)] = std::max(1.0f, cost);
    ++costsVersion_;
}

float NavMeshSystem::GetAreaCost(int area) const {
    // SetAreaCost stores nothing below 1, so 0 can only mean a bad area.
    if (area < 0 || area >= kAreaCount) return 0;
    return costs_[static_cast<std::size_t>(area)];
}

void NavMeshSystem::AddAgent(NavMeshAgent& agent) {
    // A second entry would move the agent twice a frame. The pointers are not owned: an agent must
    // be removed before it is destroyed.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavMeshSystem::RemoveAgent(NavMeshAgent& agent) {
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void NavMeshSystem::AfterRoutines() {
    // Without agents, a stale mesh waits for the next query.
    if (agents_.empty()) return;
    (void)Fresh();
    const float dt = world_.time().deltaTime();
    // Moving an agent runs no game code, so the list cannot change during the walk.
    for (NavMeshAgent* agent : agents_)
        world_.Guard(agent, "NavMeshAgent", [&] { agent->Simulate(*this, dt); });
}

}  // namespace ff
