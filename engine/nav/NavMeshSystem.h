#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

namespace ff {

class World;
class NavMeshAgent;
namespace detail {
class DetourMesh;
}

// One triangle of the baked surface, for the player's debug view.
struct NavMeshTriangle {
    Vector3 a, b, c;
    int area = 0;
};

// The world's navigation mesh and its agents. The mesh is baked when a scene has loaded (from
// the NavMeshStatic markers, with the scene's NavMeshSettings or the defaults) and whenever
// asked. A marker switched on or off later (a level of the scene coming on) makes the mesh
// stale: it is baked again before the next query or agent step, once however many markers
// changed. Bakes are kept in files (by default in a "navmesh" folder beside a persistent
// preference file; none with preferences in memory), named by a hash of the geometry and the
// settings, so a level loaded again with the same input reads its mesh instead of baking it.
// The folder is kept under a size cap, oldest first; a damaged file is baked and written
// again. Agents move after the routines of a frame, before LateUpdate, in scaled time, so
// cameras that follow them in LateUpdate see where they are.
class NavMeshSystem final : public WorldSystem {
public:
    static constexpr SystemOrder kOrder{kPhaseAfterRoutines, 100, "navigation"};  // see World.h
    static constexpr int kAreaCount = 16;

    explicit NavMeshSystem(World& world);
    ~NavMeshSystem() override;

    // Bakes from the markers in the world. An empty or unusable input leaves an empty mesh
    // (logged); agents then stay where they are.
    void Bake();
    // Bakes from triangles given by code.
    void Bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings = {});
    // The triangles Bake() would use now.
    [[nodiscard]] NavMeshGeometry CollectGeometry() const;
    [[nodiscard]] NavMeshBuildSettings SceneSettings() const;
    // The markers changed since the last bake; the next use of the mesh bakes it again.
    void MarkStale() { stale_ = true; }
    [[nodiscard]] bool stale() const { return stale_; }

    [[nodiscard]] bool empty() const { return Fresh() == nullptr; }
    [[nodiscard]] int polygonCount() const;
    [[nodiscard]] int bakeCount() const { return bakes_; }
    // Bakes read back from the kept files.
    [[nodiscard]] int cachedBakes() const { return cachedBakes_; }
    static constexpr std::uintmax_t kDefaultCacheBytes = 64ull << 20;
    // Where bakes are kept from now on; an empty folder keeps none.
    void SetCacheFolder(const std::filesystem::path& folder, std::uintmax_t maxBytes = kDefaultCacheBytes);
    [[nodiscard]] std::filesystem::path cacheFolder() const;
    // The settings of the last bake.
    [[nodiscard]] const NavMeshBuildSettings& settings() const { return settings_; }

    // The surface as triangles (from the detail mesh, so they follow the ground's height).
    [[nodiscard]] std::vector<NavMeshTriangle> Triangles() const;
    // The edges of every triangle as debug lines (core/DebugDraw.h), for `duration` seconds.
    void DrawDebugLines(const Color& color = Color::cyan, float duration = 0) const;

    [[nodiscard]] bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance,
                                      int areaMask) const;
    [[nodiscard]] bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask,
                                     NavMeshPath& path) const;

    void SetAreaCost(int area, float cost);
    [[nodiscard]] float GetAreaCost(int area) const;
    [[nodiscard]] const std::array<float, kAreaCount>& areaCosts() const { return costs_; }
    // Bumped by each SetAreaCost, so agents know when the filter they keep is out of date.
    [[nodiscard]] int areaCostsVersion() const { return costsVersion_; }

    // Full path searches made by agents so far (re-planning is what costs; tests and the
    // profiler watch it).
    [[nodiscard]] int pathSearches() const { return searches_; }
    void CountPathSearch() { ++searches_; }
    // Bumped by each bake: agents seated on an older mesh seat themselves again.
    [[nodiscard]] int meshVersion() const {
        (void)Fresh();
        return version_;
    }
    [[nodiscard]] detail::DetourMesh* mesh() const { return Fresh(); }
    [[nodiscard]] World& world() const { return world_; }

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    [[nodiscard]] int agentCount() const { return static_cast<int>(agents_.size()); }

    void SceneLoaded() override { Bake(); }
    void AfterRoutines() override;

private:
    // The mesh, baked again first when it is stale. Queries are const to their callers; the
    // bake they may cause is the system catching up with its markers, not a change they make.
    detail::DetourMesh* Fresh() const;

    World& world_;
    std::unique_ptr<detail::DetourMesh> mesh_;
    NavMeshBuildSettings settings_;
    std::array<float, kAreaCount> costs_;
    std::vector<NavMeshAgent*> agents_;
    std::filesystem::path cacheFolder_;
    std::uintmax_t cacheBytes_ = kDefaultCacheBytes;
    bool cacheSet_ = false;
    int bakes_ = 0;
    int cachedBakes_ = 0;
    int version_ = 0;
    int searches_ = 0;
    int costsVersion_ = 0;
    bool stale_ = false;
};

}  // namespace ff
