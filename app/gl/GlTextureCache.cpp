#include "app/gl/GlTextureCache.h"

namespace ff::app {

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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GLuint GlTextureCache::Get(Texture* texture) {
    if (texture == nullptr) return white_;
    const std::size_t expected =
        static_cast<std::size_t>(texture->width) * static_cast<std::size_t>(texture->height);
    if (texture->width < 1 || texture->height < 1 || texture->width > Texture::kMaxSize ||
        texture->height > Texture::kMaxSize || texture->pixels().size() != expected)
        return white_;
    auto [it, added] = entries_.try_emplace(texture);
    Entry& entry = it->second;
    // A new texture may live where a freed one lived: the weak reference tells them apart.
    if (added || entry.asset.get() != texture) {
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
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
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

void GlTextureCache::Clear() {
    for (auto& [key, entry] : entries_)
        glDeleteTextures(1, &entry.id);
    entries_.clear();
}

}  // namespace ff::app
