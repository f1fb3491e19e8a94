/*
 * Draws the interface in pixel coordinates with the origin at the bottom left, through one shared
 * batch. Begin sets the blend state and projection, the overlay, canvas and corner text methods
 * add to the batch, and End flushes it. Canvases are walked depth first, and images, raw images
 * and text mostly end up in Rectangle. That method also notes each solid white-textured rectangle
 * in opaque_, which DrawOpaqueMask later writes into the depth buffer. The list lasts until the
 * next SetScreen, which Begin calls too.
 */
#include "app/gl/GlUiPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/gl/GlBatch.h"
#include "app/gl/GlTextCache.h"
#include "app/gl/GlTextureCache.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ff::app {

namespace {

bool Finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

// The texture coordinate of a point of `draw`, mapped onto the uv rectangle.
Vector2 UvAt(const Rect& draw, const Rect& uv, float x, float y) {
    // Divides by the size of `draw`, so callers rule out empty rectangles first. With draw.x 100,
    // width 200 and uv running 0..0.5, x = 150 gives 0.125.
    return {uv.x + uv.width * (x - draw.x) / draw.width, uv.y + uv.height * (y - draw.y) / draw.height};
}

}  // namespace

void GlUiPass::SetScreen(int width, int height, uint64_t frame) {
    width_ = width;
    height_ = height;
    // Passed on to the text cache, where it marks the blocks used in this frame.
    frame_ = frame;
    opaque_.clear();
}

void GlUiPass::Use(GLuint texture) {
    // Remembered because Rectangle has to know whether the white texture is in use; calling
    // batch_.Use directly would leave it out of date.
    bound_ = texture;
    batch_.Use(texture);
}

void GlUiPass::Begin(int width, int height, uint64_t frame) {
    SetScreen(width, height, frame);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 =
    // 0.75. The colour factors would give only 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    batch_.Begin(Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1));
}

void GlUiPass::End() {
    batch_.Flush();
}

void GlUiPass::Rectangle(const Rect& p, const Rect& uv, const Color& color) {
    const Vector3 corners[4] = {
        {p.x, p.y, 0}, {p.xMax(), p.y, 0}, {p.xMax(), p.yMax(), 0}, {p.x, p.yMax(), 0}};
    const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.xMax(), uv.y}, {uv.xMax(), uv.yMax()}, {uv.x, uv.yMax()}};
    batch_.Quad(corners, uvs, color);
    // With the white texture and full alpha, every pixel is solid. Other textures are never noted,
    // since their texels may be clear.
    if (bound_ == textures_.white() && color.a >= 1) opaque_.push_back(p);
}

void GlUiPass::DrawOpaqueMask() {
    if (opaque_.empty()) return;
    // The pixel projection, but every point at the near plane: the same pixels, depth 0.
    Matrix4x4 matrix = Matrix4x4::Ortho(0, static_cast<float>(width_), 0, static_cast<float>(height_), -1, 1);
    // These elements and m[14] form the row that yields clip z. It becomes -1 for every point
    // while w stays 1, which is depth 0 under the default depth range.
    matrix.m[2] = matrix.m[6] = matrix.m[10] = 0;
    matrix.m[14] = -1;
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_CULL_FACE);
    // Replaces whatever depth is there. GL writes depth only with the depth test enabled and the
    // depth mask on; Begin turns both off and this method sets neither, so the caller must have
    // them on.
    glDepthFunc(GL_ALWAYS);
    batch_.Begin(matrix);
    batch_.Use(textures_.white());
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Rect& p : opaque_) {
        const Vector3 corners[4] = {
            {p.x, p.y, 0}, {p.xMax(), p.y, 0}, {p.xMax(), p.yMax(), 0}, {p.x, p.yMax(), 0}};
        batch_.Quad(corners, uvs, Color::white);
    }
    batch_.Flush();
    glDepthFunc(GL_LEQUAL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void GlUiPass::DrawOverlay(const ScreenOverlay& overlay) {
    for (const OverlayTexture& o : overlay.drawn()) {
        Texture* texture = o.texture.get();
        // The texture reference can be empty, and such an entry is skipped rather than drawn as a
        // white rectangle.
        if (texture == nullptr || !Finite(o.rect) || o.color.a <= 0) continue;
        Use(textures_.Get(texture));
        Rectangle(o.rect, {0, 0, 1, 1}, o.color);
    }
}

void GlUiPass::DrawCanvases(std::vector<const Canvas*>& canvases) {
    // Stable (equal orders keep scene order) without the buffer std::stable_sort takes: few canvases.
    for (std::size_t i = 1; i < canvases.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases[j]->sortingOrder < canvases[j - 1]->sortingOrder; --j)
            std::swap(canvases[j], canvases[j - 1]);
    for (const Canvas* canvas : canvases) {
        const float scale = canvas->scale();
        // A zero, negative or non-finite scale drops the whole canvas.
        if (!std::isfinite(scale) || scale <= 0) continue;
        DrawBranch(canvas->gameObject(), CanvasGroup::StateOf(canvas->gameObject()), scale);
    }
}

GlUiPass::Kind GlUiPass::Classify(const Component& component) {
    if (dynamic_cast<const Image*>(&component) != nullptr) return Kind::kImage;
    if (dynamic_cast<const RawImage*>(&component) != nullptr) return Kind::kRawImage;
    if (dynamic_cast<const Text*>(&component) != nullptr) return Kind::kText;
    // Has to follow the three tests above: images, raw images and texts are graphics too and would
    // all be caught here.
    if (dynamic_cast<const Graphic*>(&component) != nullptr) return Kind::kGraphic;
    if (dynamic_cast<const Canvas*>(&component) != nullptr) return Kind::kCanvas;
    return Kind::kOther;
}

void GlUiPass::DrawBranch(const GameObject& object, const CanvasGroup::State& state, float scale) {
    // An object's own graphics go first and its children after them, so children paint over their
    // parent and later siblings over earlier ones.
    for (const auto& owned : object.components()) {
        const Component& component = *owned;
        const Kind kind = kinds_.Of(component, Classify);
        if (kind == Kind::kOther || kind == Kind::kCanvas || kind == Kind::kGraphic) continue;
        // Only images, raw images and texts get past the test above, which makes this cast valid.
        const auto& graphic = static_cast<const Graphic&>(component);
        if (graphic.enabled() && !graphic.destroying()) DrawGraphic(graphic, kind, state.alpha, scale);
    }
    for (const Transform* child : object.transform().children()) {
        const GameObject& go = child->gameObject();
        // activeSelf is enough for a child, because an inactive parent has already ended the walk
        // above it.
        if (!go.activeSelf() || go.destroying()) continue;
        // A switched-off canvas inside this one hides its branch (the first canvas on it decides).
        const Canvas* nested = nullptr;
        for (const auto& owned : go.components())
            if (!owned->destroying() && kinds_.Of(*owned, Classify) == Kind::kCanvas) {
                nested = static_cast<const Canvas*>(owned.get());
                break;
            }
        if (nested != nullptr && !nested->enabled()) continue;
        // A nested canvas that is on is drawn at its place in the tree with the outer scale; its
        // sortingOrder plays no part here.
        DrawBranch(go, CanvasGroup::Below(state, go), scale);
    }
}

void GlUiPass::DrawGraphic(const Graphic& graphic, Kind kind, float alpha, float scale) {
    Color color = graphic.color;
    color.a *= alpha;
    // Also rejects a NaN alpha, which a plain <= 0 test would let through.
    if (!(color.a > 0)) return;
    if (kind == Kind::kImage) {
        DrawImage(static_cast<const Image&>(graphic), color);
    } else if (kind == Kind::kRawImage) {
        DrawRawImage(static_cast<const RawImage&>(graphic), color);
    } else if (kind == Kind::kText) {
        DrawText(static_cast<const Text&>(graphic), color, scale);
    }
}

void GlUiPass::DrawImage(const Image& image, Color color) {
    const Sprite* sprite = image.sprite.get();
    const Texture* texture = sprite != nullptr ? sprite->texture.get() : nullptr;
    // Without a sprite or texture this is the white texture, so the image becomes a plain coloured
    // rectangle.
    const GLuint id = textures_.Get(sprite != nullptr ? sprite->texture.get() : nullptr);
    Use(id);
    const Rect uv = sprite != nullptr ? sprite->uvRect() : Rect{0, 0, 1, 1};
    const Rect draw = image.drawRect();
    if (!Finite(draw) || !Finite(uv) || draw.width <= 0 || draw.height <= 0) return;
    if (image.type == ImageType::Filled && image.fillMethod == FillMethod::Radial360) {
        DrawRadial(image, draw, uv, color);
        return;
    }
    // Texture coordinates come from the snapped edges but are measured against the full draw
    // rectangle, so a fill crops the picture instead of squeezing it. Half of a 200 pixel wide
    // image shows half of its uv width.
    const Rect shown = RectTransform::Snap(image.filledRect());
    if (!Finite(shown) || shown.width <= 0 || shown.height <= 0) return;
    const Vector2 a = UvAt(draw, uv, shown.x, shown.y);
    const Vector2 b = UvAt(draw, uv, shown.xMax(), shown.yMax());
    TexturedRectangle(shown, {a.x, a.y, b.x - a.x, b.y - a.y}, color, texture, id);
}

void GlUiPass::TexturedRectangle(const Rect& p, const Rect& uv, const Color& color, const Texture* texture,
                                 GLuint id) {
    // When Get fell back to white, the asset's own white area says nothing about what is on
    // screen.
    const Rect inside =
        texture != nullptr && id != textures_.white() ? textures_.WhiteInside(texture) : Rect{};
    // Only a texture shown the right way round within its own edges is cut.
    if (inside.width <= 0 || inside.height <= 0 || uv.width <= 0 || uv.height <= 0 || uv.x < 0 || uv.y < 0 ||
        uv.xMax() > 1 || uv.yMax() > 1) {
        Rectangle(p, uv, color);
        return;
    }
    // The white inside on screen, where it lies within the rectangle.
    const float x0 = std::max(p.x, p.x + (inside.x - uv.x) / uv.width * p.width);
    const float x1 = std::min(p.xMax(), p.x + (inside.xMax() - uv.x) / uv.width * p.width);
    const float y0 = std::max(p.y, p.y + (inside.y - uv.y) / uv.height * p.height);
    const float y1 = std::min(p.yMax(), p.y + (inside.yMax() - uv.y) / uv.height * p.height);
    // Worth it only for a few pixels' width and height.
    if (!(x1 - x0 >= 4 && y1 - y0 >= 4)) {
        Rectangle(p, uv, color);
        return;
    }
    // The frame round it keeps the texture, as four bands: below, above, left, right.
    const auto part = [&](float px0, float py0, float px1, float py1) {
        // A band vanishes where the white area reaches the rectangle's edge.
        if (px1 <= px0 || py1 <= py0) return;
        const Rect piece = Rect::MinMax(px0, py0, px1, py1);
        const Vector2 a = UvAt(p, uv, px0, py0);
        const Vector2 b = UvAt(p, uv, px1, py1);
        Rectangle(piece, {a.x, a.y, b.x - a.x, b.y - a.y}, color);
    };
    // The lower and upper bands span the full width, and the side bands only y0 to y1. An overlap
    // would blend a translucent colour twice.
    part(p.x, p.y, p.xMax(), y0);
    part(p.x, y1, p.xMax(), p.yMax());
    part(p.x, y0, x0, y1);
    part(x1, y0, p.xMax(), y1);
    // Switching to white lets Rectangle note the middle as opaque when the colour is solid.
    Use(textures_.white());
    Rectangle(Rect::MinMax(x0, y0, x1, y1), {0, 0, 1, 1}, color);
    // Puts the texture back, so the caller finds the binding it had.
    Use(id);
}

// A pie cut from the rectangle: from the centre, sweeping fillAmount of a turn from the
// origin's side, with the rectangle's corners as extra points so the edges stay straight.
void GlUiPass::DrawRadial(const Image& image, const Rect& drawRect, const Rect& uv, const Color& color) {
    constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    const float sweep = image.fillFraction() * kTurn;
    if (sweep <= 0) return;
    const Rect draw = RectTransform::Snap(drawRect);
    if (draw.width <= 0 || draw.height <= 0) return;
    const float cx = draw.x + draw.width / 2;
    const float cy = draw.y + draw.height / 2;
    const float hw = draw.width / 2;
    const float hh = draw.height / 2;
    // Origins 0..3 are bottom, right, top, left; clockwise on screen turns the angle down.
    const float starts[4] = {-kTurn / 4, 0, kTurn / 4, kTurn / 2};
    const float start = starts[std::clamp(image.fillOrigin, 0, 3)];
    const float direction = image.fillClockwise ? -1.0f : 1.0f;
    auto edgePoint = [&](float angle) {
        const float dx = std::cos(angle);
        const float dy = std::sin(angle);
        const float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f;
        const float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        return Vector3{cx + dx * t, cy + dy * t, 0};
    };
    // Travel (0..sweep) at which each corner is passed.
    float stops[6];
    // Six places are enough: the start, up to four corners and the end.
    int count = 0;
    stops[count++] = 0;
    float corners[4];
    for (int i = 0; i < 4; ++i) {
        // i = 0..3 gives the top right, top left, bottom left and bottom right corners.
        const float angle = std::atan2((i & 2) != 0 ? -hh : hh, (i == 0 || i == 3) ? hw : -hw);
        // Turns the corner's angle into distance travelled, wrapped into one turn. On a square,
        // clockwise from the bottom (-90 degrees), the bottom left corner at -135 is reached after
        // 45 degrees and the top right at 45 after 225.
        float travel = std::fmod(direction * (angle - start), kTurn);
        if (travel < 0) travel += kTurn;
        corners[i] = travel;
    }
    std::sort(corners, corners + 4);
    for (float travel : corners)
        if (travel > 0 && travel < sweep) stops[count++] = travel;
    stops[count++] = sweep;
    const Vector3 centre{cx, cy, 0};
    const Vector2 centreUv = UvAt(draw, uv, cx, cy);
    Vector3 previous = edgePoint(start);
    for (int i = 1; i < count; ++i) {
        const Vector3 next = edgePoint(start + direction * stops[i]);
        // Goes straight to the batch, so a pie is never listed in opaque_, which holds only
        // rectangles.
        batch_.Triangle(centre, previous, next, centreUv, UvAt(draw, uv, previous.x, previous.y),
                        UvAt(draw, uv, next.x, next.y), color);
        previous = next;
    }
}

void GlUiPass::DrawRawImage(const RawImage& image, Color color) {
    const Rect rect = RectTransform::Snap(image.screenRect());
    const Rect uv = image.uv();
    if (!Finite(rect) || !Finite(uv) || rect.width <= 0 || rect.height <= 0) return;
    Use(textures_.Get(image.texture.get()));
    // The uv rectangle is passed on as it is, so values outside 0..1 follow the texture's wrap
    // mode.
    Rectangle(rect, uv, color);
}

void GlUiPass::DrawText(const Text& text, Color color, float scale) {
    if (text.text.empty()) return;
    const Rect rect = text.screenRect();
    // Scaled with its widget (a button popping in, a pulsing label), so it keeps its lines;
    // `scale` is the canvas's, which the frame's holds already.
    const Vector2 frame = RectTransform::FrameOf(text.gameObject()).scale;
    // The smaller axis sets the letter size, so an unevenly scaled widget gets smaller text rather
    // than stretched text. fabs keeps mirrored widgets readable.
    const float widget = std::min(std::fabs(frame.x), std::fabs(frame.y));
    const float size = static_cast<float>(text.fontSize) * (std::isfinite(widget) ? widget : scale);
    if (!Finite(rect) || !std::isfinite(size) || size < 1) return;
    // Alignments count row by row: 5 is column 2 and row 1, the right end of the middle row.
    const int anchor = std::clamp(static_cast<int>(text.alignment), 0, 8);
    const int column = anchor % 3;  // left, centre, right
    const int row = anchor / 3;     // upper, middle, lower
    const TextAlign align = column == 0   ? TextAlign::Left
                            : column == 1 ? TextAlign::Center
                                          : TextAlign::Right;
    // Capped while still a float, since converting a value beyond int's range is undefined. A
    // rectangle under one pixel wide gives 0, which breaks lines only at newlines.
    const int wrap = rect.width >= 1 ? static_cast<int>(std::min(rect.width, 16384.0f)) : 0;
    const GlTextCache::Block* block =
        texts_.Get(text.text, static_cast<int>(std::lround(std::min(size, 512.0f))), wrap, align, frame_);
    if (block == nullptr) return;
    const auto w = static_cast<float>(block->width);
    const auto h = static_cast<float>(block->height);
    const float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.width - w) / 2 : rect.xMax() - w;
    // y grows upwards, so upper text hangs from yMax. A block taller than the rectangle runs over
    // its lower edge when upper, its upper edge when lower, and both when middle.
    const float y = row == 0 ? rect.yMax() - h : row == 1 ? rect.y + (rect.height - h) / 2 : rect.y;
    // Whole pixels keep one texel on one pixel; a fraction would blur the letters.
    TextBlock(*block, std::round(x), std::round(y), color);
}

void GlUiPass::TextBlock(const GlTextCache::Block& block, float x, float y, const Color& color) {
    Use(block.texture);
    const auto w = static_cast<float>(block.width);
    const auto h = static_cast<float>(block.height);
    // Only its inked bands; rendered text rows run from the top.
    for (int i = 0; i < block.inkCount; ++i) {
        const GlTextCache::Ink& ink = block.ink[i];
        const auto x0 = static_cast<float>(ink.x0);
        const auto x1 = static_cast<float>(ink.x1);
        const auto y0 = static_cast<float>(ink.y0);
        const auto y1 = static_cast<float>(ink.y1);
        // Flips the band, since texture rows count down and screen y counts up. With h 20, y 100
        // and ink rows 2..6, the band starts at 114 and is 4 high; v starts at 0.3 with height
        // -0.2, so its top reads 0.1.
        Rectangle({x + x0, y + h - y1, x1 - x0, y1 - y0}, {x0 / w, y1 / h, (x1 - x0) / w, (y0 - y1) / h}, color);
    }
}

void GlUiPass::DrawCornerText(const std::string& text) {
    const GlTextCache::Block* block = texts_.Get(text, 14, 0, TextAlign::Left, frame_);
    if (block == nullptr) return;
    const float top = static_cast<float>(height_) - 4 - static_cast<float>(block->height);
    // The dark copy goes first, one pixel right and down, so the white text lies over its own
    // shadow.
    TextBlock(*block, 5, top - 1, Color{0, 0, 0, 0.8f});
    TextBlock(*block, 4, top, Color::white);
}

}  // namespace ff::app
