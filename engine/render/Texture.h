#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"

namespace ff {

// What a texture is drawn as when its definition is read (see README.md for the fields each
// pattern reads).
enum class TexturePattern { Solid = 0, Checker = 1, Gradient = 2, Circle = 3, RoundedBox = 4 };
FF_ENUM(TexturePattern, {"Solid", 0}, {"Checker", 1}, {"Gradient", 2}, {"Circle", 3}, {"RoundedBox", 4})

enum class FilterMode { Point = 0, Bilinear = 1 };
FF_ENUM(FilterMode, {"Point", 0}, {"Bilinear", 1})

enum class TextureWrapMode { Repeat = 0, Clamp = 1 };
FF_ENUM(TextureWrapMode, {"Repeat", 0}, {"Clamp", 1})

// An image made from a short text definition when the asset library is read, or filled in
// by code. Pixels are RGBA8, row by row from the bottom; each uint32 holds red in its lowest
// byte and alpha in its highest, so the array is the byte order OpenGL's RGBA upload takes.
class Texture : public Asset {
    FF_CLASS(Texture, Asset)
public:
    static constexpr int kMaxSize = 4096;

    int width = 1;
    int height = 1;
    TexturePattern pattern = TexturePattern::Solid;
    Color color = Color::white;   // the shape, or the first colour of a checker or gradient
    Color color2 = Color::clear;  // around the shape, or the second colour
    int cellSize = 8;             // checker squares, in pixels
    bool vertical = true;         // gradient from bottom (color) to top (color2), else left to right
    float radius = 8;             // rounded box corners, in pixels
    float border = 0;             // circle or rounded box drawn as an outline this thick; 0 fills
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    [[nodiscard]] const std::vector<uint32_t>& pixels() const { return pixels_; }
    // Counts changes to the pixels, so the player knows when to upload them again.
    [[nodiscard]] uint32_t revision() const { return revision_; }

    // Checks the definition and draws it; returns the problem, or "".
    std::string Prepare() override;

    // ---- for code that makes or edits textures ----
    // New size, every pixel cleared to transparent black. False (and unchanged) when a side is
    // not in 1..kMaxSize.
    bool Resize(int newWidth, int newHeight);
    // Outside the image: ignored (SetPixel) or transparent black (GetPixel).
    void SetPixel(int x, int y, const Color& c);
    [[nodiscard]] Color GetPixel(int x, int y) const;
    // By texture coordinates (0..1 across the image): the nearest pixel, the coordinates
    // wrapped or clamped as wrapMode says.
    [[nodiscard]] Color Sample(float u, float v) const;

    static uint32_t Pack(const Color& c);
    static Color Unpack(uint32_t rgba);

protected:
    std::vector<uint32_t> pixels_;
    uint32_t revision_ = 0;

private:
    void Draw();
    // False when code changed width or height without Resize: pixel access is then refused.
    [[nodiscard]] bool Consistent() const {
        return static_cast<size_t>(width) * static_cast<size_t>(height) == pixels_.size();
    }
};

}  // namespace ff
