/*
 * Saves and loads RGBA8 images through stb, whose function bodies are compiled here; the
 * IMPLEMENTATION macros must be defined in only one source file of a program, or linking finds
 * duplicates.
 */
#include "Png.h"

#include <limits>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wuseless-cast"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace ff::app {

bool WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<uint8_t>& rgbaTopDown, std::string& error) {
    // Keeps width * height * 4 within an int, dividing so that the check can't overflow itself.
    // For height 30000 the limit is 536870911 / 30000 = 17895, so a width of 20000 is refused.
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() / 4 / height) {
        error = "cannot write " + path.string() + ": bad image size " + std::to_string(width) + " x " +
                std::to_string(height);
        return false;
    }
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // stb gets only a pointer and trusts the dimensions, so a short buffer would be read past its
    // end.
    if (rgbaTopDown.size() != expected) {
        error = "cannot write " + path.string() + ": " + std::to_string(rgbaTopDown.size()) +
                " bytes for a " + std::to_string(width) + " x " + std::to_string(height) +
                " image, expected " + std::to_string(expected);
        return false;
    }
    if (stbi_write_png(path.string().c_str(), width, height, 4, rgbaTopDown.data(), width * 4) == 0) {
        error = "cannot write " + path.string() +
                ": the file could not be written (folder missing or not writable?)";
        return false;
    }
    return true;
}

// The final 4 makes stb convert to RGBA whatever the file holds; `channels` receives the file's
// own count and isn't used. On failure the size becomes 0 x 0 and `rgbaTopDown` keeps its old
// contents.
bool LoadPng(const std::filesystem::path& path, int& width, int& height, std::vector<uint8_t>& rgbaTopDown,
             std::string& error) {
    int channels = 0;
    unsigned char* pixels = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        error = "cannot read " + path.string() + ": " + stbi_failure_reason();
        width = height = 0;
        return false;
    }
    rgbaTopDown.assign(pixels,
                       pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace ff::app
