/*
 * Keeps one GL texture per texture asset and uploads the pixels again when the asset or its
 * revision changes. Init makes the white fallback that Get returns for unusable input, so it
 * belongs before the first Get. Each upload also records a rectangle of pure white texels, which
 * WhiteInside hands out while the entry is still current. Sweep drops the entries whose asset has
 * died, and GL calls throughout need a current context.
 */
#include "app/gl/GlTextureCache.h"

#include <vector>

namespace ff::app {

namespace {
// Declared ahead because Upload calls it before its definition below.
Rect FindWhiteInside(const Texture& texture);
}  // namespace

GlTextureCache::~GlTextureCache() {
    Clear();
    if (white_ != 0) glDeleteTextures(1, &white_);
}

void GlTextureCache::Init() {
    if (white_ != 0) return;
    const uint32_t pixel = 0xFFFFFFFFu;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    // The default minifying filter expects mipmaps; without this the single-level texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GLuint GlTextureCache::Get(Texture* texture) {
    if (texture == nullptr) return white_;
    const std::size_t expected =
        static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height);
    // GL reads width * height texels from the raw pointer, so a shorter pixel array must never
    // reach Upload.
    if (texture->width < 1 || texture->height < 1 || texture->width > Texture::kMaxSize ||
        texture->height > Texture::kMaxSize || texture->pixels().size() != expected)
        return white_;
    auto [it, added] = entries_.try_emplace(texture);
    Entry& entry = it->second;
    // A new texture may live where a freed one lived: the weak reference tells them apart.
    if (added || entry.asset.get() != texture) {
        // The old GL name and stored size stay in the entry, so the new asset takes over the
        // existing texture.
        entry.asset = texture;
        Upload(entry, *texture);
    } else if (entry.revision != texture->revision()) {
        Upload(entry, *texture);
    }
    return entry.id;
}

void GlTextureCache::Upload(Entry& entry, const Texture& texture) {
    ++uploads_;
    if (entry.id == 0) glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Pixel rows are tightly packed here, whatever row length another upload used.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // A new entry is 0 by 0 and Get refuses such sizes, so the first upload always allocates
    // storage.
    if (entry.width == texture.width && entry.height == texture.height) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width, texture.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        texture.pixels().data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.pixels().data());
    }
    const GLint filter = texture.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    entry.width = texture.width;
    entry.height = texture.height;
    entry.revision = texture.revision();
    // Scanned here, once per upload, so that drawing only looks the result up.
    entry.whiteInside = FindWhiteInside(texture);
}

namespace {

// The rectangle of opaque white texels grown from the middle while whole rows and columns of
// them can be taken in; then in texture coordinates, half a texel inside the centres of its
// outer texels, so that a filtered read there (linear or nearest, any wrap) meets only them.
Rect FindWhiteInside(const Texture& texture) {
    const int w = texture.width;
    const int h = texture.height;
    const std::vector<uint32_t>& pixels = texture.pixels();
    const auto white = [&](int x, int y) {
        return pixels[static_cast<std::size_t>(y) * w + x] == 0xFFFFFFFFu;
    };
    int x0 = w / 2, x1 = w / 2, y0 = h / 2, y1 = h / 2;
    if (!white(x0, y0)) return {};
    // Tests only the rows taken in so far; row likewise uses the current columns, so the area
    // stays a full rectangle.
    const auto column = [&](int x) {
        for (int y = y0; y <= y1; ++y)
            if (!white(x, y)) return false;
        return true;
    };
    const auto row = [&](int y) {
        for (int x = x0; x <= x1; ++x)
            if (!white(x, y)) return false;
        return true;
    };
    // Each pass adds at most one line per side, and the loop ends when no side can grow.
    for (bool grew = true; grew;) {
        grew = false;
        if (x0 > 0 && column(x0 - 1)) grew = (--x0, true);
        if (x1 + 1 < w && column(x1 + 1)) grew = (++x1, true);
        if (y0 > 0 && row(y0 - 1)) grew = (--y0, true);
        if (y1 + 1 < h && row(y1 + 1)) grew = (++y1, true);
    }
    // Three texels each way are the least that leave an area after the inset. For texels 1..6 of
    // 8, u runs from 2/8 to 6/8; a linear read at 2/8 blends texels 1 and 2, both white.
    if (x1 - x0 < 2 || y1 - y0 < 2) return {};
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    const float u0 = static_cast<float>(x0 + 1) / fw;
    const float v0 = static_cast<float>(y0 + 1) / fh;
    return {u0, v0, static_cast<float>(x1) / fw - u0, static_cast<float>(y1) / fh - v0};
}

}  // namespace

// Never uploads. A null, unknown or changed texture gives an empty rectangle, so callers run Get
// first.
Rect GlTextureCache::WhiteInside(const Texture* texture) const {
    const auto it = entries_.find(texture);
    if (it == entries_.end() || it->second.asset.get() != texture ||
        it->second.revision != texture->revision())
        return {};
    return it->second.whiteInside;
}

void GlTextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.asset) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// The white texture stays, so Get still has its fallback and uploads assets afresh.
void GlTextureCache::Clear() {
    for (auto& [key, entry] : entries_)
        glDeleteTextures(1, &entry.id);
    entries_.clear();
}

}  // namespace ff::app
