#include "GlRenderer.h"

#include <epoxy/gl.h>

namespace ff::app {

struct GlRenderer::Impl {};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

bool GlRenderer::Init(std::string& error) {
    error.clear();
    return true;
}

void GlRenderer::Render(World&, int width, int height, const RenderOptions&) {
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::size_t GlRenderer::cachedTextureCount() const {
    return 0;
}
std::size_t GlRenderer::cachedMeshCount() const {
    return 0;
}

std::vector<uint8_t> ReadPixels(int width, int height) {
    std::vector<uint8_t> pixels;
    if (width < 1 || height < 1) return pixels;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    pixels.resize(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL gives the bottom row first.
    std::vector<uint8_t> swap(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = pixels.data() + static_cast<std::size_t>(y) * row;
        uint8_t* b = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::copy(a, a + row, swap.data());
        std::copy(b, b + row, a);
        std::copy(swap.data(), swap.data() + row, b);
    }
    return pixels;
}

}  // namespace ff::app
