/*
 * Paints a texture's pixels from its pattern fields and lets code read and write them. Prepare
 * checks the fields before Draw fills pixels_, one packed colour per pixel, row after row from y =
 * 0. Resize replaces the picture with a blank one, and SetPixel changes single pixels. Draw,
 * Resize and SetPixel raise revision_ when they change pixels_, so a holder of an older number can
 * tell that its copy is stale.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace ff {

FF_REGISTER(Texture) {
    t.FF_FIELD(width)
        .FF_FIELD(height)
        .FF_FIELD(pattern)
        .FF_FIELD(color)
        .FF_FIELD(color2)
        .FF_FIELD(cellSize)
        .FF_FIELD(vertical)
        .FF_FIELD(radius)
        .FF_FIELD(border)
        .FF_FIELD(filterMode)
        .FF_FIELD(wrapMode);
}

namespace {
uint8_t ToByte(float v) {
    // Clamping first keeps the rounded value within a byte; 0.5 becomes 128.
    return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255.0f));
}

// How much of a pixel lies inside a shape whose signed distance from its edge (negative
// inside) at the pixel centre is d: a one-pixel ramp, so edges are smooth.
float Coverage(float d) {
    // A centre right on the edge counts as half covered; from half a pixel inside it is full, from
    // half a pixel outside it is zero.
    return math::Clamp01(0.5f - d);
}

// Signed distance to the edge of a box with corners of radius r. It measures to an inner box
// shrunk by r, then takes r off again; fabs folds the four quadrants into one. With half sizes 10
// and r = 4, the point (10, 0) gives qx = 4 and qy = -6, so 4 + 0 - 4 = 0, on the edge; the centre
// gives 0 - 6 - 4 = -10.
float RoundedBoxDistance(float px, float py, float halfW, float halfH, float r) {
    const float qx = std::fabs(px) - (halfW - r), qy = std::fabs(py) - (halfH - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}
}  // namespace

uint32_t Texture::Pack(const Color& c) {
    // Red sits in the lowest byte and alpha in the highest, so opaque red is 0xFF0000FF. Each byte
    // is widened before its shift because 255 << 24 does not fit a signed 32-bit int.
    return static_cast<uint32_t>(ToByte(c.r)) | (static_cast<uint32_t>(ToByte(c.g)) << 8) |
           (static_cast<uint32_t>(ToByte(c.b)) << 16) | (static_cast<uint32_t>(ToByte(c.a)) << 24);
}

Color Texture::Unpack(uint32_t rgba) {
    // Eight bits per channel lose some precision: 0.5 packed and unpacked comes back as about
    // 0.502.
    auto f = [&](int shift) { return static_cast<float>((rgba >> shift) & 0xFFu) / 255.0f; };
    return {f(0), f(8), f(16), f(24)};
}

std::string Texture::Prepare() {
    // The checks come before Draw because it allocates by width and height and, for a checker,
    // divides by cellSize.
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize)
        return "width and height must lie in 1.." + std::to_string(kMaxSize) + ", got " +
               std::to_string(width) + " x " + std::to_string(height);
    if (pattern == TexturePattern::Checker && cellSize < 1)
        return "a checker needs a cellSize of at least 1, got " + std::to_string(cellSize);
    // Written as a negation so that NaN is refused as well.
    if (!(radius >= 0)) return "radius must not be negative, got " + std::to_string(radius);
    if (!(border >= 0)) return "border must not be negative, got " + std::to_string(border);
    Draw();
    return {};
}

void Texture::Draw() {
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixel centre, from the image's centre.
            const float px = static_cast<float>(x) + 0.5f - w * 0.5f;
            // For a height of 4 the rows lie at -1.5, -0.5, 0.5 and 1.5, which keeps shapes
            // symmetric.
            const float py = static_cast<float>(y) + 0.5f - h * 0.5f;
            Color c = color;
            switch (pattern) {
                case TexturePattern::Solid:
                    break;
                case TexturePattern::Checker:
                    // Integer division numbers the cells. With cellSize 8, pixel (8, 0) sums to 1
                    // and takes color2, while (8, 8) sums to 2 and takes color.
                    c = ((x / cellSize + y / cellSize) % 2 == 0) ? color : color2;
                    break;
                case TexturePattern::Gradient: {
                    // The end rows (or columns) hold the two colours exactly.
                    const int n = vertical ? height : width;
                    const int i = vertical ? y : x;
                    // A single row or column would divide by zero, so it takes the first colour.
                    const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
                    c = Color::LerpUnclamped(color, color2, t);
                    break;
                }
                case TexturePattern::Circle: {
                    // The shorter side sets the size, so the circle fits a texture that is not
                    // square; the radius field plays no part here.
                    const float r = std::min(w, h) * 0.5f;
                    const float d = std::sqrt(px * px + py * py) - r;
                    float cover = Coverage(d);
                    // Taking away the same shape shrunk by the border leaves a ring. With r = 16
                    // and border 2, a point 15 from the centre keeps cover 1, and one 10 from it
                    // drops to 0 and shows color2.
                    if (border > 0) cover -= Coverage(d + border);
                    c = Color::LerpUnclamped(color2, color, math::Clamp01(cover));
                    break;
                }
                case TexturePattern::RoundedBox: {
                    // A radius beyond half the shorter side would make the inner box negative, so
                    // it is capped there.
                    const float r = std::min({radius, w * 0.5f, h * 0.5f});
                    const float d = RoundedBoxDistance(px, py, w * 0.5f, h * 0.5f, r);
                    float cover = Coverage(d);
                    if (border > 0) cover -= Coverage(d + border);
                    c = Color::LerpUnclamped(color2, color, math::Clamp01(cover));
                    break;
                }
            }
            pixels_[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = Pack(c);
        }
    }
    ++revision_;
}

bool Texture::Resize(int newWidth, int newHeight) {
    // Refusing before any change leaves size and pixels as they were.
    if (newWidth < 1 || newHeight < 1 || newWidth > kMaxSize || newHeight > kMaxSize) return false;
    width = newWidth;
    height = newHeight;
    // Zero unpacks to transparent black. The pattern is not redrawn here, but a later Prepare
    // would paint it over whatever was set since.
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    ++revision_;
    return true;
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width || y >= height || !Consistent()) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = Pack(c);
    ++revision_;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || !Consistent()) return Color::clear;
    return Unpack(pixels_[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]);
}

Color Texture::Sample(float u, float v) const {
    // Converting NaN or infinity to an int is undefined, so such coordinates are turned away
    // first.
    if (!std::isfinite(u) || !std::isfinite(v)) return Color::clear;
    auto index = [&](float t, int n) {
        // Repeat keeps only the fraction, so -0.25 reads at 0.75; otherwise the clamp below holds
        // the coordinate at the edge.
        if (wrapMode == TextureWrapMode::Repeat) t -= std::floor(t);
        const int i = static_cast<int>(std::floor(math::Clamp01(t) * static_cast<float>(n)));
        // A clamped t of exactly 1 gives i = n, one past the last pixel, and is pulled back to n -
        // 1.
        return std::min(i, n - 1);
    };
    return GetPixel(index(u, width), index(v, height));
}

}  // namespace ff
