#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ff {
class World;
}

namespace ff::app {

struct RenderOptions {
    bool debugLines = false;  // draw the frame's DebugDraw lines
    std::string overlayText;  // a small line in the top-left corner (the player's fps) when not empty
    bool halos = true;        // the soft halo around glowing surfaces (off: to measure what it costs)
};

// Draws a world with OpenGL into the currently bound framebuffer: cameras, meshes, sprites,
// particles, debug lines, screen overlays, then the interface. Needs a current GL 3.3 context
// for Init, Render and destruction.
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders and opens the font. False with a reason when that fails.
    [[nodiscard]] bool Init(std::string& error);
    // Draws the frame unless it would show exactly what the last one drawn showed (same
    // cameras, objects, materials, particles, interface, lines, overlay text and size); then
    // the framebuffer is left alone. True when it drew.
    bool Render(World& world, int width, int height, const RenderOptions& options = {});
    // The next Render draws whatever: the picture was lost (the window exposed, a new framebuffer).
    void Invalidate();

    // How many GL textures and meshes are held (cached uploads and texts), for leak checks.
    std::size_t cachedTextureCount() const;
    std::size_t cachedMeshCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// The bound read framebuffer's pixels as RGBA8, rows from the top (as image files store them).
std::vector<uint8_t> ReadPixels(int width, int height);

}  // namespace ff::app
