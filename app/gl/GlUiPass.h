#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "app/gl/GlKinds.h"
#include "app/gl/GlTextCache.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/CanvasGroup.h"

namespace ff {
class Canvas;
class Component;
class GameObject;
class Graphic;
class Image;
class RawImage;
class ScreenOverlay;
class Text;
class Texture;
}  // namespace ff

namespace ff::app {

class GlBatch;
class GlTextureCache;

// The screen-space part of a frame: overlay textures, then every canvas by sorting order (equal
// orders in scene order), its graphics in hierarchy order so later siblings land on top, with
// the canvas groups' alphas multiplied in. Draws through the flat batch in pixels.
class GlUiPass {
public:
    GlUiPass(GlBatch& batch, GlTextureCache& textures, GlTextCache& texts)
        : batch_(batch), textures_(textures), texts_(texts) {}

    // Sets the pixel projection and blending for a screen of this size.
    void Begin(int width, int height, uint64_t frame);
    // The screen size and frame without touching GL, for taking a frame's signature.
    void SetScreen(int width, int height, uint64_t frame);
    void DrawOverlay(const ScreenOverlay& overlay);
    // `canvases` are root canvases in scene order; they are sorted here.
    void DrawCanvases(std::vector<const Canvas*>& canvases);
    // A line of small text in the top-left corner (the player's frame rate).
    void DrawCornerText(const std::string& text);
    void End();
    // Where the last pass (taken for the signature, or drawn) covers the screen with opaque
    // plain colour: written to depth 0 before the scene, so the scene is not shaded there. The
    // same quads drawn later cover exactly those pixels, whose blending then takes nothing
    // from below. Leaves depth testing LEQUAL.
    void DrawOpaqueMask();

private:
    // What a component is to the interface.
    enum class Kind : uint8_t { kOther, kImage, kRawImage, kText, kGraphic, kCanvas };
    static Kind Classify(const Component& component);
    void DrawBranch(const GameObject& object, const CanvasGroup::State& state, float scale);
    void DrawGraphic(const Graphic& graphic, Kind kind, float alpha, float scale);
    void DrawImage(const Image& image, Color color);
    void DrawRadial(const Image& image, const Rect& draw, const Rect& uv, const Color& color);
    void DrawRawImage(const RawImage& image, Color color);
    void DrawText(const Text& text, Color color, float scale);
    // A rendered text with its bottom-left corner at this pixel.
    void TextBlock(const GlTextCache::Block& block, float x, float y, const Color& color);
    // A rectangle in pixels with the part of the texture given by uv (bottom-left origin).
    void Rectangle(const Rect& pixels, const Rect& uv, const Color& color);
    // The same for `texture` (bound as `id`), whose white inside, where the rectangle shows
    // it, is drawn as plain colour (no texture to filter: the same pixels, for less).
    void TexturedRectangle(const Rect& pixels, const Rect& uv, const Color& color, const Texture* texture,
                           GLuint id);

    void Use(GLuint texture);

    GlBatch& batch_;
    GlTextureCache& textures_;
    GlTextCache& texts_;
    int width_ = 0;
    int height_ = 0;
    uint64_t frame_ = 0;
    GLuint bound_ = 0;
    std::vector<Rect> opaque_;
    GlKinds<Kind> kinds_;
};

}  // namespace ff::app
