#pragma once

// Private to the .cpp files of engine/nav.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/detail/DetourMesh.h"

namespace ff::detail {

// Baked meshes kept in files, one per input: the name is a hash of the geometry and the
// settings, the file holds the packed tile with a checksum. A file that does not read back
// whole and right is treated as absent (the caller bakes and writes it again). After a write
// the oldest files go while the folder holds more than its cap.
class BakeCache {
public:
    BakeCache(std::filesystem::path folder, std::uintmax_t maxBytes) : folder_(std::move(folder)), maxBytes_(maxBytes) {}

    [[nodiscard]] static uint64_t Key(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);

    // The mesh kept for `key` and the problem its bake reported; nullptr when there is none,
    // or it is damaged (`damaged` then says so).
    std::unique_ptr<DetourMesh> Load(uint64_t key, const NavMeshBuildSettings& settings, std::string& problem,
                                     bool& damaged) const;
    // Keeps a mesh; false (and `error`) when the file could not be written.
    bool Store(uint64_t key, const DetourMesh& mesh, const std::string& problem, std::string& error) const;

    [[nodiscard]] std::filesystem::path FileFor(uint64_t key) const;
    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }

private:
    void Trim() const;

    std::filesystem::path folder_;
    std::uintmax_t maxBytes_;
};

}  // namespace ff::detail
