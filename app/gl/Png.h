#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ff::app {

// Writes RGBA8 pixels, rows from the top, as a PNG file. False with a reason on failure.
[[nodiscard]] bool WritePng(const std::filesystem::path& path, int width, int height,
                            const std::vector<uint8_t>& rgbaTopDown, std::string& error);

// Reads a PNG as RGBA8, rows from the top. False with a reason on failure.
[[nodiscard]] bool LoadPng(const std::filesystem::path& path, int& width, int& height,
                           std::vector<uint8_t>& rgbaTopDown, std::string& error);

}  // namespace ff::app
