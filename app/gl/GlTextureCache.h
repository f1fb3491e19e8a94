#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace ff::app {

// GL copies of texture assets: uploaded on first use and again when the texture's revision
// changes; freed once the asset is gone, so long runs that make and drop textures do not leak.
class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // Makes the plain white texture drawn where a texture is missing or unusable.
    void Init();
    // The GL texture for the asset; the white one for nullptr or pixels that do not match the size.
    GLuint Get(Texture* texture);
    [[nodiscard]] GLuint white() const { return white_; }
    // The part of a texture (in texture coordinates, from the bottom-left) where filtering
    // reads only opaque white texels, so drawing it tinted gives the tint alone; empty when
    // it has none, or before Get uploaded it. The panels of the interface are mostly that.
    [[nodiscard]] Rect WhiteInside(const Texture* texture) const;
    // Frees the GL textures of assets that no longer exist.
    void Sweep();
    void Clear();
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    // Uploads so far: a texture redrawn in place keeps its GL name, so frames compare this too.
    [[nodiscard]] uint64_t uploads() const { return uploads_; }

private:
    struct Entry {
        Ref<Texture> asset;
        GLuint id = 0;
        uint32_t revision = 0;
        int width = 0;
        int height = 0;
        Rect whiteInside;
    };
    void Upload(Entry& entry, const Texture& texture);

    std::unordered_map<const Texture*, Entry> entries_;
    GLuint white_ = 0;
    uint64_t uploads_ = 0;
};

}  // namespace ff::app
