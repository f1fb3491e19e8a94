#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

struct _TTF_Font;

namespace ff::app {

// How a text block is laid out inside its rectangle.
enum class TextAlign { Left, Center, Right };

// Texts rendered with SDL2_ttf into GL textures, white on clear so that one texture serves
// every colour (the draw tints it). A block is cached by its string, pixel size, wrap width
// and alignment, and freed when it has not been drawn for a while.
class GlTextCache {
public:
    // Texels of a block, rows from the top, x1 and y1 past the last.
    struct Ink {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    static constexpr int kMaxInk = 8;
    struct Block {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
        uint64_t lastUsed = 0;
        // Where the block has ink, as bands of rows (its lines, mostly) each as wide as its
        // ink; the rest is clear and need not be drawn. Drawn at one texel a pixel, a band's
        // pixels read the same texels they would in the whole block.
        Ink ink[kMaxInk];
        int inkCount = 0;
    };

    // Unused this many frames, a block is freed.
    static constexpr uint64_t kKeepFrames = 120;
    // More than this many blocks alive at once: the ones not drawn this frame go at once.
    static constexpr std::size_t kMaxBlocks = 1024;
    // A text is rendered only as far as its block stays within about this many pixels,
    // kMaxTextSide and kMaxTextBytes: past that the picture outgrows any texture and wrapping a long word
    // costs seconds, for letters no screen would show.
    static constexpr double kMaxTextArea = 4096.0 * 4096.0;
    static constexpr std::size_t kMaxTextBytes = 8192;
    // Neither side of a block goes past this (textures of every driver take it); wider wraps
    // are taken at this width.
    static constexpr int kMaxTextSide = 8192;

    GlTextCache() = default;
    ~GlTextCache();
    GlTextCache(const GlTextCache&) = delete;
    GlTextCache& operator=(const GlTextCache&) = delete;

    // Opens the font file; false with a reason.
    [[nodiscard]] bool Open(const std::string& fontPath, std::string& error);
    // The block for a text, rendered on first use; nullptr for an empty string or a text the
    // font cannot render. wrapWidth 0 breaks lines only at newlines.
    const Block* Get(std::string_view text, int pixelSize, int wrapWidth, TextAlign align, uint64_t frame);
    // Frees blocks unused since kKeepFrames before `frame`.
    void Sweep(uint64_t frame);
    [[nodiscard]] std::size_t size() const { return blocks_.size(); }
    // Texts rendered so far: a freed block's GL name can come back for another text.
    [[nodiscard]] uint64_t renders() const { return renders_; }

private:
    _TTF_Font* Font(int pixelSize);

    std::string fontPath_;
    bool ttfStarted_ = false;
    std::map<int, _TTF_Font*> fonts_;
    std::unordered_map<std::string, Block> blocks_;
    std::string key_;  // reused, so a lookup allocates nothing
    uint64_t renders_ = 0;
};

}  // namespace ff::app
