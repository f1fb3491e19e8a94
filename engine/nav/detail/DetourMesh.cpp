#include "engine/nav/detail/DetourMesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace ff::detail {
namespace {

// Bigger grids than this are refused rather than allocated: a huge level with a tiny cell
// size would take seconds and hundreds of megabytes.
constexpr long long kMaxGridCells = 16LL * 1024 * 1024;
constexpr int kMaxSearchNodes = 4096;

// Recast keeps area 0 for "nothing stands here", so our area a is stored as a + 1 while
// baking and turned back when the polygons are made.
unsigned char BakeArea(int area) {
    return static_cast<unsigned char>(area + 1);
}

bool Finite(const NavMeshGeometry::Block& b) {
    for (const Vector3& c : b.corners)
        if (!std::isfinite(c.x) || !std::isfinite(c.z)) return false;
    return std::isfinite(b.bottom) && std::isfinite(b.top);
}

// Fills the columns of every cell the block's footprint touches with one solid span, as the
// triangle rasteriser would (a cell counts when any part of it is covered).
bool RasterizeBlock(rcContext& ctx, rcHeightfield& hf, const NavMeshGeometry::Block& b, unsigned char area,
                    int mergeThreshold) {
    float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f, cx = 0, cz = 0;
    for (const Vector3& c : b.corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minZ = std::min(minZ, c.z);
        maxZ = std::max(maxZ, c.z);
        cx += c.x * 0.25f;
        cz += c.z * 0.25f;
    }
    // Each edge as a line n.p <= d facing away from the centre.
    float nx[4], nz[4], d[4];
    for (int i = 0; i < 4; ++i) {
        const Vector3& a = b.corners[static_cast<std::size_t>(i)];
        const Vector3& e = b.corners[static_cast<std::size_t>((i + 1) % 4)];
        nx[i] = e.z - a.z;
        nz[i] = a.x - e.x;
        d[i] = nx[i] * a.x + nz[i] * a.z;
        if (nx[i] * cx + nz[i] * cz > d[i]) {
            nx[i] = -nx[i];
            nz[i] = -nz[i];
            d[i] = -d[i];
        }
    }
    const float cs = hf.cs, ch = hf.ch;
    const int x0 = std::max(0, static_cast<int>(std::floor((minX - hf.bmin[0]) / cs)));
    const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((maxX - hf.bmin[0]) / cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((minZ - hf.bmin[2]) / cs)));
    const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((maxZ - hf.bmin[2]) / cs)));
    const int lo =
        std::clamp(static_cast<int>(std::floor((b.bottom - hf.bmin[1]) / ch)), 0, RC_SPAN_MAX_HEIGHT);
    // Tops round as the triangle rasteriser rounds them (a level top on a cell boundary ends
    // one cell up), so blocks and triangles make the same surface.
    const int hi =
        std::clamp(static_cast<int>(std::floor((b.top - hf.bmin[1]) / ch)) + 1, lo + 1, RC_SPAN_MAX_HEIGHT);
    for (int z = z0; z <= z1; ++z) {
        const float zmin = hf.bmin[2] + static_cast<float>(z) * cs, zmax = zmin + cs;
        for (int x = x0; x <= x1; ++x) {
            const float xmin = hf.bmin[0] + static_cast<float>(x) * cs, xmax = xmin + cs;
            bool touches = true;
            for (int i = 0; i < 4 && touches; ++i) {
                // The cell's corner nearest the inside of this edge.
                const float px = nx[i] > 0 ? xmin : xmax, pz = nz[i] > 0 ? zmin : zmax;
                touches = nx[i] * px + nz[i] * pz <= d[i];
            }
            if (touches && !rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(lo),
                                      static_cast<unsigned short>(hi), area, mergeThreshold))
                return false;
        }
    }
    return true;
}

struct Scratch {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polys = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~Scratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

}  // namespace

DetourMesh::~DetourMesh() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

dtQueryFilter DetourMesh::Filter(int areaMask, const std::array<float, kNavAreaCount>& costs) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned int>(areaMask) & 0xFFFFu));
    filter.setExcludeFlags(0);
    for (int a = 0; a < kNavAreaCount; ++a)
        filter.setAreaCost(a, costs[static_cast<std::size_t>(a)]);
    return filter;
}

void DetourMesh::Reach(const Vector3& center, const Vector3& halfExtents, float* c, float* e) const {
    ToDt(center, c);
    ToDt(halfExtents, e);
    for (std::size_t i = 0; i < 3; ++i) {
        const float cover = std::max(std::abs(c[i] - bmin_[i]), std::abs(c[i] - bmax_[i])) + 1.0f;
        if (!(e[i] <= cover)) e[i] = cover;
    }
}

dtPolyRef DetourMesh::Nearest(const Vector3& center, const Vector3& halfExtents, const dtQueryFilter& filter,
                              Vector3& point) const {
    float c[3], e[3], p[3];
    Reach(center, halfExtents, c, e);
    dtPolyRef ref = 0;
    // A wide box meets many of the long polygons, each measured. A small one first: what it
    // finds is the answer when nothing outside it can be nearer. The measure is the search's:
    // the straight distance, or over a polygon the height beyond the climb.
    constexpr float kNear = 2.5f;
    if (e[0] > kNear || e[1] > kNear || e[2] > kNear) {
        const float small[3] = {std::min(e[0], kNear), std::min(e[1], kNear), std::min(e[2], kNear)};
        bool over = false;
        if (dtStatusSucceed(query_->findNearestPoly(c, small, &filter, &ref, p, &over)) && ref != 0) {
            const float dy = std::max(0.0f, std::abs(c[1] - p[1]) - climb_);
            const float measure = over ? dy * dy : (center - FromDt(p)).sqrMagnitude();
            const float side = std::min({small[0], small[1], small[2]});
            const float above = std::max(0.0f, small[1] - climb_);
            if (measure < std::min(side * side, above * above)) {
                point = FromDt(p);
                return ref;
            }
        }
        ref = 0;
    }
    if (dtStatusFailed(query_->findNearestPoly(c, e, &filter, &ref, p)) || ref == 0) return 0;
    point = FromDt(p);
    return ref;
}

const DetourMesh::Islands& DetourMesh::IslandsFor(const dtQueryFilter& filter) const {
    for (const Islands& known : islands_)
        if (known.include == filter.getIncludeFlags() && known.exclude == filter.getExcludeFlags())
            return known;
    Islands& made = islands_.emplace_back();
    made.include = filter.getIncludeFlags();
    made.exclude = filter.getExcludeFlags();
    const dtMeshTile* tile = std::as_const(*mesh_).getTile(0);
    const dtPolyRef base = mesh_->getPolyRefBase(tile);
    const int count = tile->header->polyCount;
    auto passes = [&](int p) {
        const unsigned short flags = tile->polys[p].flags;
        return (flags & made.include) != 0 && (flags & made.exclude) == 0;
    };
    // Joined over every link, whichever way it goes: a one-way link still leaves its ends in one
    // island, so different islands are out of reach for certain.
    std::vector<int> root(static_cast<std::size_t>(count));
    for (int p = 0; p < count; ++p)
        root[static_cast<std::size_t>(p)] = p;
    auto find = [&](int p) {
        while (root[static_cast<std::size_t>(p)] != p)
            p = root[static_cast<std::size_t>(p)] =
                root[static_cast<std::size_t>(root[static_cast<std::size_t>(p)])];
        return p;
    };
    for (int p = 0; p < count; ++p) {
        if (!passes(p)) continue;
        for (unsigned int l = tile->polys[p].firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
            const dtPolyRef to = tile->links[l].ref;
            if (to < base || to - base >= static_cast<dtPolyRef>(count)) continue;
            const auto q = static_cast<int>(to - base);
            if (passes(q)) root[static_cast<std::size_t>(find(p))] = find(q);
        }
    }
    made.of.assign(static_cast<std::size_t>(count), -1);
    for (int p = 0; p < count; ++p)
        if (passes(p)) made.of[static_cast<std::size_t>(p)] = find(p);
    return made;
}

int DetourMesh::Island(dtPolyRef ref, const dtQueryFilter& filter) const {
    const dtMeshTile* tile = std::as_const(*mesh_).getTile(0);
    const dtPolyRef base = mesh_->getPolyRefBase(tile);
    if (ref < base || ref - base >= static_cast<dtPolyRef>(tile->header->polyCount)) return -1;
    return IslandsFor(filter).of[static_cast<std::size_t>(ref - base)];
}

dtPolyRef DetourMesh::NearestOn(int island, const Vector3& center, const Vector3& halfExtents,
                                const dtQueryFilter& filter, Vector3& point) const {
    if (island < 0) return 0;
    float c[3], e[3];
    Reach(center, halfExtents, c, e);
    constexpr int kMaxPolys = 256;
    dtPolyRef polys[kMaxPolys];
    int count = 0;
    if (dtStatusFailed(query_->queryPolygons(c, e, &filter, polys, &count, kMaxPolys))) return 0;
    dtPolyRef best = 0;
    float bestDistance = 0;
    for (int i = 0; i < count; ++i) {
        if (Island(polys[i], filter) != island) continue;
        float p[3];
        if (dtStatusFailed(query_->closestPointOnPoly(polys[i], c, p, nullptr))) continue;
        const float distance = (center - FromDt(p)).sqrMagnitude();
        if (best == 0 || distance < bestDistance) {
            best = polys[i];
            bestDistance = distance;
            point = FromDt(p);
        }
    }
    return best;
}

std::unique_ptr<DetourMesh> DetourMesh::Bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s,
                                             std::string& problem) {
    problem.clear();
    if (!(s.cellSize > 0.01f) || !(s.cellHeight > 0.01f) || !(s.agentHeight > 0) || !(s.agentRadius >= 0) ||
        !(s.agentClimb >= 0) || !(s.agentSlope > 0 && s.agentSlope < 90)) {
        problem =
            "the build settings cannot work (cell sizes above 0.01, a positive height, a slope between 0 and "
            "90)";
        return nullptr;
    }
    // Sizes become whole numbers of cells below; beyond these they would not fit an int.
    constexpr float kMaxCells = 1e6f;
    if (!(std::max(s.agentHeight, s.agentClimb) / s.cellHeight < kMaxCells) ||
        !(s.agentRadius / s.cellSize < kMaxCells) ||
        !(std::max(0.0f, s.minRegionArea) / (s.cellSize * s.cellSize) < kMaxCells * kMaxCells)) {
        problem =
            "the build settings are out of range (agent sizes and the region area within a million cells)";
        return nullptr;
    }

    // Keep only whole, finite triangles with a known area.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    const auto vertexCount = static_cast<int>(geometry.vertices.size());
    for (const Vector3& v : geometry.vertices) {
        verts.push_back(v.x);
        verts.push_back(v.y);
        verts.push_back(v.z);
    }
    const float walkableNormalY = std::cos(s.agentSlope * 3.14159265f / 180.0f);
    int skipped = 0;
    for (int t = 0; t < geometry.triangleCount(); ++t) {
        const auto base = static_cast<std::size_t>(t) * 3;
        if (base + 2 >= geometry.indices.size()) {
            ++skipped;
            continue;
        }
        const int i0 = geometry.indices[base], i1 = geometry.indices[base + 1],
                  i2 = geometry.indices[base + 2];
        const int area = geometry.areas[static_cast<std::size_t>(t)];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount ||
            area < 0 || area >= kNavAreaCount) {
            ++skipped;
            continue;
        }
        const Vector3 a = geometry.vertices[static_cast<std::size_t>(i0)];
        const Vector3 b = geometry.vertices[static_cast<std::size_t>(i1)];
        const Vector3 c = geometry.vertices[static_cast<std::size_t>(i2)];
        if (!IsFinite(a) || !IsFinite(b) || !IsFinite(c)) {
            ++skipped;
            continue;
        }
        const Vector3 n = Vector3::Cross(b - a, c - a);
        const float len = n.magnitude();
        if (!(len > 1e-9f)) continue;  // a sliver adds nothing
        tris.insert(tris.end(), {i0, i1, i2});
        // Area 1 and steep faces still block: their spans are solid, just not walkable.
        const bool walkable = area != 1 && n.y / len > walkableNormalY;
        areas.push_back(walkable ? BakeArea(area) : RC_NULL_AREA);
    }
    std::vector<const NavMeshGeometry::Block*> blocks;
    for (const NavMeshGeometry::Block& b : geometry.blocks) {
        if (!Finite(b) || b.area < 0 || b.area >= kNavAreaCount || !(b.top >= b.bottom)) {
            ++skipped;
            continue;
        }
        blocks.push_back(&b);
    }
    if (skipped > 0)
        problem = std::to_string(skipped) +
                  " triangle(s) or block(s) with bad indices, areas or coordinates were left out";
    if (tris.empty() && blocks.empty()) {
        problem = problem.empty() ? "there is no geometry to bake" : problem + "; nothing is left to bake";
        return nullptr;
    }

    // Only the used vertices make the bounds.
    float bmin[3] = {1e30f, 1e30f, 1e30f}, bmax[3] = {-1e30f, -1e30f, -1e30f};
    for (int i : tris)
        for (int k = 0; k < 3; ++k) {
            bmin[k] = std::min(bmin[k], verts[static_cast<std::size_t>(i) * 3 + static_cast<std::size_t>(k)]);
            bmax[k] = std::max(bmax[k], verts[static_cast<std::size_t>(i) * 3 + static_cast<std::size_t>(k)]);
        }
    for (const NavMeshGeometry::Block* b : blocks) {
        for (const Vector3& c : b->corners) {
            bmin[0] = std::min(bmin[0], c.x);
            bmax[0] = std::max(bmax[0], c.x);
            bmin[2] = std::min(bmin[2], c.z);
            bmax[2] = std::max(bmax[2], c.z);
        }
        bmin[1] = std::min(bmin[1], b->bottom);
        bmax[1] = std::max(bmax[1], b->top);
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(std::max(0.0f, s.minRegionArea) / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    // A flat input gets a little height so the heightfield has a layer to hold it.
    bmax[1] = std::max(bmax[1], bmin[1] + cfg.ch);
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    const double w = std::ceil((static_cast<double>(bmax[0]) - bmin[0]) / cfg.cs);
    const double h = std::ceil((static_cast<double>(bmax[2]) - bmin[2]) / cfg.cs);
    if (w * h > static_cast<double>(kMaxGridCells) || w < 1 || h < 1) {
        problem = "the level is " + std::to_string(static_cast<long long>(w)) + " x " +
                  std::to_string(static_cast<long long>(h)) +
                  " cells, too large or too small to bake: raise cellSize";
        return nullptr;
    }
    // Whole cells over the bounds (rounding the count to nearest, as Recast's own helper does,
    // makes a grid of no columns for geometry under half a cell wide, which it then overruns).
    cfg.width = static_cast<int>(w);
    cfg.height = static_cast<int>(h);
    cfg.bmax[0] = cfg.bmin[0] + static_cast<float>(w) * cfg.cs;
    cfg.bmax[2] = cfg.bmin[2] + static_cast<float>(h) * cfg.cs;

    // Span heights are whole cells up to RC_SPAN_MAX_HEIGHT above the bottom of the bounds: a
    // taller level (a collider reaching far up or down) would get surfaces clipped or rounded
    // onto wrong heights.
    const double tall = (static_cast<double>(bmax[1]) - bmin[1]) / cfg.ch;
    if (!(tall < RC_SPAN_MAX_HEIGHT)) {
        problem = "the level is " + std::to_string(static_cast<double>(bmax[1]) - bmin[1]) +
                  " m tall, more than one bake holds (" + std::to_string(RC_SPAN_MAX_HEIGHT * cfg.ch) +
                  " m at this cellHeight): raise cellHeight or leave the tall collider unmarked";
        return nullptr;
    }

    rcContext ctx(false);
    Scratch k;
    k.solid = rcAllocHeightfield();
    if (k.solid == nullptr ||
        !rcCreateHeightfield(&ctx, *k.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) ||
        !rcRasterizeTriangles(&ctx, verts.data(), vertexCount, tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *k.solid, cfg.walkableClimb)) {
        problem = "the geometry could not be rasterised";
        return nullptr;
    }
    for (const NavMeshGeometry::Block* b : blocks) {
        // A block's top is level, so only area 1 keeps it from being walkable.
        if (!RasterizeBlock(ctx, *k.solid, *b, b->area == 1 ? RC_NULL_AREA : BakeArea(b->area),
                            cfg.walkableClimb)) {
            problem = "the geometry could not be rasterised";
            return nullptr;
        }
    }
    // No ledge filter: a span beside a drop has no link to the cell below, so the erosion
    // already keeps the mesh a radius from every edge, and the filter cost a tenth of the bake.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *k.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *k.solid);

    k.compact = rcAllocCompactHeightfield();
    if (k.compact == nullptr ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *k.solid, *k.compact) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *k.compact) ||
        // Monotone regions need no distance field: a level bakes in half the time, and paths
        // are string-pulled, so the long thin polygons it makes do not bend them.
        !rcBuildRegionsMonotone(&ctx, *k.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        problem = "the walkable surface could not be split into regions";
        return nullptr;
    }
    rcFreeHeightField(k.solid);
    k.solid = nullptr;

    k.contours = rcAllocContourSet();
    k.polys = rcAllocPolyMesh();
    k.detail = rcAllocPolyMeshDetail();
    if (k.contours == nullptr || k.polys == nullptr || k.detail == nullptr ||
        !rcBuildContours(&ctx, *k.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *k.contours) ||
        !rcBuildPolyMesh(&ctx, *k.contours, cfg.maxVertsPerPoly, *k.polys) ||
        !rcBuildPolyMeshDetail(&ctx, *k.polys, *k.compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *k.detail)) {
        problem = "the walkable surface could not be turned into polygons";
        return nullptr;
    }
    if (k.polys->npolys == 0) {
        problem = "nothing in the geometry is walkable for an agent of this size";
        return nullptr;
    }
    for (int i = 0; i < k.polys->npolys; ++i) {
        const int area = k.polys->areas[i] - 1;
        k.polys->areas[i] = static_cast<unsigned char>(area);
        k.polys->flags[i] = static_cast<unsigned short>(1u << static_cast<unsigned>(area));
    }

    // The rasterised surface ends one cell above the top of what it stands on; bring it down
    // so sampled points and agents' feet are on the ground.
    for (int i = 0; i < k.detail->nverts; ++i)
        k.detail->verts[i * 3 + 1] -= cfg.ch;

    dtNavMeshCreateParams params{};
    params.verts = k.polys->verts;
    params.vertCount = k.polys->nverts;
    params.polys = k.polys->polys;
    params.polyAreas = k.polys->areas;
    params.polyFlags = k.polys->flags;
    params.polyCount = k.polys->npolys;
    params.nvp = k.polys->nvp;
    params.detailMeshes = k.detail->meshes;
    params.detailVerts = k.detail->verts;
    params.detailVertsCount = k.detail->nverts;
    params.detailTris = k.detail->tris;
    params.detailTriCount = k.detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, k.polys->bmin);
    rcVcopy(params.bmax, k.polys->bmax);
    params.bmin[1] -= cfg.ch;
    params.bmax[1] -= cfg.ch;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        problem = "the polygons could not be packed (too many vertices for one tile: raise cellSize)";
        return nullptr;
    }

    std::unique_ptr<DetourMesh> out = Adopt(data, dataSize, s, problem);
    if (out == nullptr) problem = "the navigation mesh could not be set up";
    return out;
}

std::unique_ptr<DetourMesh> DetourMesh::Adopt(unsigned char* data, int dataSize, const NavMeshBuildSettings& s,
                                              std::string& problem) {
    auto out = std::make_unique<DetourMesh>();
    out->mesh_ = dtAllocNavMesh();
    // init checks the tile's header (its mark, version and sizes) before it takes it.
    if (out->mesh_ == nullptr || dtStatusFailed(out->mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);  // a tile that was not added is still ours
        return nullptr;
    }
    out->query_ = dtAllocNavMeshQuery();
    if (out->query_ == nullptr || dtStatusFailed(out->query_->init(out->mesh_, kMaxSearchNodes))) {
        problem = "the navigation mesh query could not be set up";
        return nullptr;
    }
    const dtMeshTile* tile = std::as_const(*out->mesh_).getTile(0);
    if (tile == nullptr || tile->header == nullptr || tile->header->polyCount <= 0) return nullptr;
    out->settings_ = s;
    out->polygons_ = tile->header->polyCount;
    out->climb_ = tile->header->walkableClimb;
    for (std::size_t i = 0; i < 3; ++i) {
        out->bmin_[i] = tile->header->bmin[i];
        out->bmax_[i] = tile->header->bmax[i];
    }
    return out;
}

std::pair<const unsigned char*, int> DetourMesh::Data() const {
    const dtMeshTile* tile = std::as_const(*mesh_).getTile(0);
    return {tile->data, tile->dataSize};
}

}  // namespace ff::detail
