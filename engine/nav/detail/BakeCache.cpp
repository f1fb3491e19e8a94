/*
 * Saves baked tiles to files and reads them back. Key hashes the bake version, settings and
 * geometry, and FileFor turns that into a name. Store writes header, problem text and tile in that
 * order; Load checks them before Detour gets the tile. The files are raw memory images, so they
 * depend on the machine's byte order. Load refreshes a file's time and Trim, run after each
 * successful write, removes by that time, so the least recently used go first.
 */
#include "engine/nav/detail/BakeCache.h"

#include <DetourAlloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace ff::detail {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'F', 'F', 'N', 'A', 'V', 'C', '1', '\n'};
constexpr const char* kSuffix = ".navmesh";

// Copied to and from the file as raw bytes: 8 + 8 + 4 + 4 + 8 = 32, with no padding. A change of
// layout needs a new kMagic, so that older files are refused.
struct Header {
    char magic[8];
    uint64_t key;
    uint32_t problemSize;
    uint32_t dataSize;
    uint64_t checksum;
};

// FNV-1a, 64 bits: quick, and plenty to tell inputs and damaged files apart.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    template <class T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
    // Hashed by component, so padding in Vector3, if it has any, cannot alter the key.
    void Vec(const Vector3& v) {
        Value(v.x);
        Value(v.y);
        Value(v.z);
    }
};

// Covers only what follows the header; Load compares the header's own fields directly.
uint64_t Checksum(const std::string& problem, const unsigned char* data, std::size_t size) {
    Hash h;
    h.Bytes(problem.data(), problem.size());
    h.Bytes(data, size);
    return h.h;
}

}  // namespace

uint64_t BakeCache::Key(const NavMeshGeometry& g, const NavMeshBuildSettings& s) {
    Hash h;
    // Raising the version changes the keys, so files from older bake code are no longer found.
    h.Value(kBakeVersion);
    for (float v : {s.agentRadius, s.agentHeight, s.agentClimb, s.agentSlope, s.cellSize, s.cellHeight,
                    s.minRegionArea})
        h.Value(v);
    // Each list is preceded by its length. Otherwise indices {1, 2} with areas {3} would feed the
    // same bytes as indices {1} with areas {2, 3}.
    h.Value(g.vertices.size());
    for (const Vector3& v : g.vertices)
        h.Vec(v);
    h.Value(g.indices.size());
    h.Bytes(g.indices.data(), g.indices.size() * sizeof(int));
    h.Value(g.areas.size());
    h.Bytes(g.areas.data(), g.areas.size() * sizeof(int));
    h.Value(g.blocks.size());
    for (const NavMeshGeometry::Block& b : g.blocks) {
        for (const Vector3& c : b.corners)
            h.Vec(c);
        h.Value(b.bottom);
        h.Value(b.top);
        h.Value(b.area);
    }
    return h.h;
}

fs::path BakeCache::FileFor(uint64_t key) const {
    char name[32];
    // Padded to 16 digits: key 255 becomes 00000000000000ff.navmesh.
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(key));
    return folder_ / (std::string(name) + kSuffix);
}

std::unique_ptr<DetourMesh> BakeCache::Load(uint64_t key, const NavMeshBuildSettings& settings,
                                            std::string& problem, bool& damaged) const {
    damaged = false;
    const fs::path file = FileFor(key);
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened counts as absent, not damaged.
    if (!in) return nullptr;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Set in advance so that each early return below reports damage; cleared once the mesh is set
    // up.
    damaged = true;
    Header h{};
    if (bytes.size() < sizeof h) return nullptr;
    std::memcpy(&h, bytes.data(), sizeof h);
    // The stored key refuses a renamed file. The exact size match must come before the body is
    // read, because problemSize and dataSize are used as offsets into it.
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != key || h.dataSize == 0 ||
        bytes.size() != sizeof h + std::size_t{h.problemSize} + h.dataSize)
        return nullptr;
    const char* body = bytes.data() + sizeof h;
    std::string kept(body, h.problemSize);
    const auto* data = reinterpret_cast<const unsigned char*>(body + h.problemSize);
    if (Checksum(kept, data, h.dataSize) != h.checksum) return nullptr;
    // Detour frees the tile with its own allocator, so it needs a copy from dtAlloc, not a pointer
    // into `bytes`. Adopt takes ownership even when it fails, so nothing is freed here after that
    // call.
    auto* owned = static_cast<unsigned char*>(dtAlloc(static_cast<int>(h.dataSize), DT_ALLOC_PERM));
    if (owned == nullptr) return nullptr;
    std::memcpy(owned, data, h.dataSize);
    std::string setupProblem;
    std::unique_ptr<DetourMesh> mesh = DetourMesh::Adopt(owned, static_cast<int>(h.dataSize), settings, setupProblem);
    if (mesh == nullptr) return nullptr;
    damaged = false;
    problem = std::move(kept);
    std::error_code ec;
    fs::last_write_time(file, fs::file_time_type::clock::now(), ec);  // recently used: trimmed last
    return mesh;
}

bool BakeCache::Store(uint64_t key, const DetourMesh& mesh, const std::string& problem, std::string& error) const {
    const auto [data, size] = mesh.Data();
    if (data == nullptr || size <= 0) return false;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    const fs::path file = FileFor(key);
    fs::path temp = file;
    // With .part as its extension, an unfinished file is not counted or removed by Trim.
    temp += ".part";
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.key = key;
    h.problemSize = static_cast<uint32_t>(problem.size());
    h.dataSize = static_cast<uint32_t>(size);
    h.checksum = Checksum(problem, data, static_cast<std::size_t>(size));
    {
        // The enclosing scope closes the stream before the rename, which Windows can refuse for an
        // open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(problem.data(), static_cast<std::streamsize>(problem.size()));
        out.write(reinterpret_cast<const char*>(data), size);
        // A stream stays failed after an error, so this one test covers the opening and all three
        // writes.
        if (!out.flush()) {
            error = "cannot write " + temp.string();
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    // Whole or not at all: a reader never sees half a file under the real name.
    fs::rename(temp, file, ec);
    if (ec) {
        error = "cannot write " + file.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    Trim();
    return true;
}

void BakeCache::Trim() const {
    struct Kept {
        fs::path path;
        fs::file_time_type time;
        std::uintmax_t size;
    };
    std::vector<Kept> files;
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
        if (e.path().extension() != kSuffix || !e.is_regular_file(ec)) continue;
        const std::uintmax_t size = e.file_size(ec);
        if (ec) continue;
        files.push_back({e.path(), e.last_write_time(ec), size});
        total += size;
    }
    if (total <= maxBytes_) return;
    std::sort(files.begin(), files.end(), [](const Kept& a, const Kept& b) { return a.time < b.time; });
    for (const Kept& f : files) {
        // With a cap of 64 MB and files of 30, 20 and 25 MB, oldest first, removing the first
        // leaves 45 MB and the loop stops.
        if (total <= maxBytes_) break;
        // A file that cannot be removed still counts, so the next oldest is tried.
        if (fs::remove(f.path, ec)) total -= f.size;
    }
}

}  // namespace ff::detail
