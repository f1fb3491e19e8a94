/*
 * Renders strings to white textures and keeps them by content and layout. Open starts the font
 * library and must succeed before Get returns anything. Get builds a key, returns the stored block
 * or renders a new one, and stamps it with the frame number. Sweep reads those stamps to free old
 * blocks, so a pointer from Get is good only until a Sweep removes its block. The GL calls,
 * including those in the destructor, need a current context.
 */
#include "app/gl/GlTextCache.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace ff::app {

namespace {

// The largest length up to `limit` that does not cut a UTF-8 character.
std::size_t CharacterBoundary(std::string_view text, std::size_t limit) {
    if (limit >= text.size()) return text.size();
    // Steps back while the first byte to be dropped is a continuation byte (10xxxxxx). For bytes
    // 61 C3 A9 and limit 2, A9 moves the limit to 1, leaving only the complete first character.
    while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80)
        --limit;
    return limit;
}

// The bands of rows with ink in an RGBA8 picture: runs of rows with some alpha, each as wide
// as its ink; past the limit the last band takes in the rest.
int FindInk(const SDL_Surface& rgba, GlTextCache::Ink* ink, int limit) {
    int count = 0;
    const auto* pixels = static_cast<const uint8_t*>(rgba.pixels);
    for (int y = 0; y < rgba.h; ++y) {
        const uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * rgba.pitch;
        // An inverted span marks a row without ink; x1 stays 0 unless a texel has alpha.
        int x0 = rgba.w, x1 = 0;
        for (int x = 0; x < rgba.w; ++x)
            if (row[x * 4 + 3] != 0) {
                x0 = std::min(x0, x);
                x1 = x + 1;
            }
        if (x1 <= x0) continue;
        GlTextCache::Ink* last = count > 0 ? &ink[count - 1] : nullptr;
        // Ink in rows 2, 3 and 7 gives bands 2..4 and 7..8. Once the limit is reached the last
        // band stretches over the clear rows between, so no ink is lost.
        if (last != nullptr && (last->y1 == y || count == limit)) {
            last->x0 = std::min(last->x0, x0);
            last->x1 = std::max(last->x1, x1);
            last->y1 = y + 1;
        } else {
            ink[count++] = {x0, y, x1, y + 1};
        }
    }
    return count;
}

constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;
}  // namespace

GlTextCache::~GlTextCache() {
    for (auto& [key, block] : blocks_)
        glDeleteTextures(1, &block.texture);
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [size, font] : fonts_)
        TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

bool GlTextCache::Open(const std::string& fontPath, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fontPath, ec)) {
        error = "the interface font " + fontPath + " is missing (install fonts-dejavu-core)";
        return false;
    }
    // Keeps a repeated Open from starting the library again, which the single TTF_Quit would not
    // balance.
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            error = std::string("SDL2_ttf does not start: ") + TTF_GetError();
            return false;
        }
        ttfStarted_ = true;
    }
    fontPath_ = fontPath;
    // Opening one size proves that the file is a usable font; fontPath_ must be set first because
    // Font reads it.
    if (Font(14) == nullptr) {
        error = "the interface font " + fontPath + " cannot be opened: " + TTF_GetError();
        return false;
    }
    return true;
}

TTF_Font* GlTextCache::Font(int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    // Failures are not stored, so a later call tries the file again.
    if (font != nullptr) fonts_.emplace(pixelSize, font);
    return font;
}

const GlTextCache::Block* GlTextCache::Get(std::string_view text, int pixelSize, int wrapWidth,
                                           TextAlign align, uint64_t frame) {
    if (text.empty() || !ttfStarted_) return nullptr;
    // Clamped before the key is built, so sizes 512 and 600 share one block.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    wrapWidth = std::clamp(wrapWidth, 0, kMaxTextSide);
    key_.clear();
    key_ += std::to_string(pixelSize);
    key_ += '/';
    key_ += std::to_string(wrapWidth);
    key_ += '/';
    key_ += static_cast<char>('0' + static_cast<int>(align));
    key_ += '/';
    // The text goes last, so slashes in it cannot be mistaken for the separators. Left-aligned
    // "Hi" at size 14 without wrapping has the key "14/0/0/Hi".
    key_ += text;
    if (auto it = blocks_.find(key_); it != blocks_.end()) {
        it->second.lastUsed = frame;
        return it->second.texture != 0 ? &it->second : nullptr;
    }
    // A string that cannot be drawn is remembered too, so it is not tried every frame.
    Block& block = blocks_[key_];
    block.lastUsed = frame;
    ++renders_;
    TTF_Font* font = Font(pixelSize);
    if (font == nullptr) return nullptr;
    // Alignment is a setting of the font, which all blocks of this size share, so it is set before
    // each render.
    TTF_SetFontWrappedAlign(font, align == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == TextAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                               : TTF_WRAPPED_ALIGN_RIGHT);
    std::string utf8(text.substr(0, CharacterBoundary(text, kMaxTextBytes)));
    // The block's size from the text's width on one line: a cut in proportion when it is too big.
    int lineWidth = 0, lineHeight = 0;
    if (TTF_SizeUTF8(font, utf8.c_str(), &lineWidth, &lineHeight) == 0 && lineWidth > 0) {
        const double lines = (wrapWidth > 0 ? std::ceil(static_cast<double>(lineWidth) / wrapWidth) : 1.0) +
                             static_cast<double>(std::count(utf8.begin(), utf8.end(), '\n'));
        const double width = wrapWidth > 0 ? wrapWidth : lineWidth;
        const double height = lines * std::max(1, TTF_FontLineSkip(font));
        // The tightest of area, width and height wins. 8000 bytes measuring 400000 pixels, wrapped
        // at 1000 with a line skip of 100, make 400 lines and a height of 40000; 8192 / 40000 is
        // 0.2048, so 1638 bytes are kept.
        const double fits =
            std::min({kMaxTextArea / (width * height), kMaxTextSide / width, kMaxTextSide / height});
        if (fits < 1) {
            const auto keep = static_cast<std::size_t>(static_cast<double>(utf8.size()) * fits);
            utf8.resize(CharacterBoundary(utf8, keep));
        }
    }
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), SDL_Color{255, 255, 255, 255},
                                                           static_cast<Uint32>(wrapWidth));
    if (rendered == nullptr) return nullptr;
    // RGBA32 fixes the byte order in memory as R, G, B, A on any machine; the upload and the alpha
    // test in FindInk both rely on it.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) return nullptr;
    if (rgba->w > 0 && rgba->h > 0) {
        glGenTextures(1, &block.texture);
        glBindTexture(GL_TEXTURE_2D, block.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Surface rows may be padded, so GL is given the real row length in pixels. It is reset to
        // 0 afterwards, or later uploads would read with this stride.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
        SDL_LockSurface(rgba);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba->pixels);
        block.inkCount = FindInk(*rgba, block.ink, kMaxInk);
        SDL_UnlockSurface(rgba);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        block.width = rgba->w;
        block.height = rgba->h;
    }
    SDL_FreeSurface(rgba);
    return block.texture != 0 ? &block : nullptr;
}

void GlTextCache::Sweep(uint64_t frame) {
    // Decided once, so the rule does not change as blocks are erased.
    const bool crowded = blocks_.size() > kMaxBlocks;
    for (auto it = blocks_.begin(); it != blocks_.end();) {
        const Block& b = it->second;
        // A block last used in frame 100 survives frame 220 and goes at 221. Adding to lastUsed,
        // rather than subtracting from frame, avoids unsigned wrap-around in the first frames.
        const bool stale = crowded ? b.lastUsed < frame : b.lastUsed + kKeepFrames < frame;
        if (stale) {
            if (b.texture != 0) glDeleteTextures(1, &b.texture);
            it = blocks_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace ff::app
