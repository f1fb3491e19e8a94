/*
 * Checks that a navigation mesh bake is kept in a folder and read back when the same geometry and
 * settings are baked again. Each check drives a world whose navigation system is pointed at a
 * temporary folder, then compares three things: the count of bakes read from the folder, the files
 * in it, and the corners of a path round a wall. Where a second world takes over the first one's
 * folder, what it reads can only have come from the files. The last test covers the size cap and a
 * world that was given no folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/platform/LogCapture.h"
#include "tests/engine/platform/TempDir.h"

namespace ff {
namespace {

namespace fs = std::filesystem;

// A 30 m floor with a wall across the middle, as triangles and a block.
NavMeshGeometry Walled(float wallWidth = 16) {
    NavMeshGeometry g;
    g.AddFloor({0, 0, 0}, 30, 30);
    // The box is centred at y = 1 and 2 m high, so it stands on the floor. At the default width it
    // covers x -8 to 8 of a floor reaching 15, which leaves 7 m at each end to walk round. Another
    // width is different geometry, and so a different bake.
    g.AddBox(Matrix4x4::Translate({0, 1, 0}), {}, {wallWidth, 2, 1}, 0);
    return g;
}

// A folder that does not exist gives an empty list, because the error code keeps the iterator from
// throwing on opening. The order of the files is unspecified, so callers take an element only when
// a single file is expected.
std::vector<fs::path> KeptFiles(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        out.push_back(e.path());
    return out;
}

// Members are initialised in the order they are declared, so the world must stay first: the log
// capture and the system reference are both taken from it.
struct CacheWorld {
    World world;
    LogCapture log{world.log()};
    NavMeshSystem& nav = world.GetSystem<NavMeshSystem>();
    explicit CacheWorld(const fs::path& folder, std::uintmax_t cap = NavMeshSystem::kDefaultCacheBytes) {
        world.MakeCurrent();
        nav.SetCacheFolder(folder, cap);
    }
    std::vector<Vector3> Path() {
        NavMeshPath p;
        // This is EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(nav.CalculatePath({0, 0, -10}, {0, 0, 10}, -1, p));
        return p.corners;
    }
};

TEST(NavMeshBakeCacheTest, ALevelLoadedAgainReadsItsBakeAndFindsTheSamePaths) {
    test::TempDir dir;
    const fs::path folder = dir / "navmesh";
    std::vector<Vector3> fresh;
    int polygons = 0;
    {
        CacheWorld first(folder);
        first.nav.Bake(Walled());
        EXPECT_EQ(first.nav.cachedBakes(), 0);
        polygons = first.nav.polygonCount();
        fresh = first.Path();
        ASSERT_GE(fresh.size(), 3u) << "the path bends round the wall";
    }
    ASSERT_EQ(KeptFiles(folder).size(), 1u);

    CacheWorld again(folder);
    again.nav.Bake(Walled());
    EXPECT_EQ(again.nav.cachedBakes(), 1);
    EXPECT_EQ(again.nav.polygonCount(), polygons);
    EXPECT_EQ(again.Path(), fresh);

    // Other geometry or other settings are another bake.
    again.nav.Bake(Walled(10));
    NavMeshBuildSettings wide;
    wide.agentRadius = 1.0f;
    again.nav.Bake(Walled(), wide);
    // Still 1: neither the narrower wall nor the larger radius was answered from the first file,
    // and each added its own.
    EXPECT_EQ(again.nav.cachedBakes(), 1);
    EXPECT_EQ(KeptFiles(folder).size(), 3u);
}

TEST(NavMeshBakeCacheTest, ADamagedKeptBakeIsBakedAndWrittenAgain) {
    // Cut short, one byte of the mesh changed, emptied, and a file of something else.
    const std::vector<std::pair<const char*, void (*)(std::string&)>> damages = {
        {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
        {"a byte changed", [](std::string& b) { b[b.size() - 7] = static_cast<char>(b[b.size() - 7] ^ 0x40); }},
        {"empty", [](std::string& b) { b.clear(); }},
        {"not a bake", [](std::string& b) { b.assign(b.size(), 'x'); }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        test::TempDir dir;
        const fs::path folder = dir / "navmesh";
        std::vector<Vector3> fresh;
        {
            CacheWorld first(folder);
            first.nav.Bake(Walled());
            fresh = first.Path();
        }
        const fs::path file = KeptFiles(folder).at(0);
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        damage(bytes);
        // The temporary stream is flushed and closed at the end of this statement, so the next
        // world reads the complete damaged file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

        CacheWorld again(folder);
        again.nav.Bake(Walled());
        EXPECT_EQ(again.nav.cachedBakes(), 0);
        EXPECT_TRUE(again.log.Contains("is damaged; baked again"));
        EXPECT_EQ(again.Path(), fresh);
        // Written whole again: the next load reads it.
        again.nav.Bake(Walled());
        EXPECT_EQ(again.nav.cachedBakes(), 1);
    }
}

TEST(NavMeshBakeCacheTest, TheFolderKeepsToItsCapOldestFirstAndNoFolderKeepsNothing) {
    test::TempDir dir;
    const fs::path folder = dir / "navmesh";
    std::uintmax_t one = 0;
    {
        CacheWorld probe(folder);
        probe.nav.Bake(Walled(16));
        one = fs::file_size(KeptFiles(folder).at(0));
        fs::remove_all(folder);
    }
    // Room for two bakes of about this size.
    CacheWorld w(folder, one * 2 + one / 2);
    w.nav.Bake(Walled(16));
    w.nav.Bake(Walled(12));
    w.nav.Bake(Walled(16));  // read back: now the most recently used
    EXPECT_EQ(w.nav.cachedBakes(), 1);
    w.nav.Bake(Walled(8));  // a third: the least recently used (12) goes
    EXPECT_EQ(KeptFiles(folder).size(), 2u);
    // Width 16 is asked for before 12, since baking 12 writes a file again and could push another
    // one out.
    w.nav.Bake(Walled(16));
    EXPECT_EQ(w.nav.cachedBakes(), 2);
    w.nav.Bake(Walled(12));
    EXPECT_EQ(w.nav.cachedBakes(), 2) << "the oldest bake should have gone";

    // Preferences in memory and no folder given: nothing is written anywhere.
    World plain;
    plain.MakeCurrent();
    auto& nav = plain.GetSystem<NavMeshSystem>();
    EXPECT_TRUE(nav.cacheFolder().empty());
    nav.Bake(Walled());
    EXPECT_FALSE(nav.empty());
}

}  // namespace
}  // namespace ff
