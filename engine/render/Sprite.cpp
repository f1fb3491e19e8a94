/*
 * Turns a sprite's optional fields into usable sizes and coordinates. textureRect settles the
 * region first; uvRect scales it to the texture, and nativeSize falls back on it before worldSize
 * converts the result to units. Prepare checks the fields and returns a message, empty when they
 * pass.
 */
#include "engine/render/Sprite.h"

namespace ff {

FF_REGISTER(Sprite) {
    t.FF_FIELD(texture)
        .FF_FIELD(size)
        .FF_FIELD(rect)
        .FF_FIELD(pivot)
        .FF_FIELD(pixelsPerUnit)
        .FF_FIELD(border);
}

Rect Sprite::textureRect() const {
    // A rect with only one positive side counts as empty too.
    if (rect.z > 0 && rect.w > 0) return {rect.x, rect.y, rect.z, rect.w};
    if (Texture* tex = texture.get())
        return {0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height)};
    return {0, 0, kDefaultPatch, kDefaultPatch};
}

Vector2 Sprite::nativeSize() const {
    if (size.x > 0 && size.y > 0) return size;
    return textureRect().size();
}

Rect Sprite::uvRect() const {
    Texture* tex = texture.get();
    // Guards the divisions below against a texture without size.
    if (tex == nullptr || tex->width < 1 || tex->height < 1) return {0, 0, 1, 1};
    const Rect r = textureRect();
    const float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
    // A 64 x 32 region at (64, 0) of a 128 x 64 texture gives {0.5, 0, 0.5, 0.5}.
    return {r.x / w, r.y / h, r.width / w, r.height / h};
}

Vector2 Sprite::worldSize() const {
    // The fallback keeps the division valid; 200 x 100 pixels at 100 per unit make 2 x 1 units.
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return nativeSize() / ppu;
}

std::string Sprite::Prepare() {
    if (size.x < 0 || size.y < 0) return "size must not be negative";
    if (!(pixelsPerUnit > 0)) return "pixelsPerUnit must be positive";
    if (rect.z < 0 || rect.w < 0) return "rect must not have a negative size";
    if (border.x < 0 || border.y < 0 || border.z < 0 || border.w < 0) return "border must not be negative";
    // The bounds matter only when a texture and a region are both set. A region that ends exactly
    // on the texture's edge passes.
    if (Texture* tex = texture.get(); tex != nullptr && rect.z > 0 && rect.w > 0) {
        if (rect.x < 0 || rect.y < 0 || rect.x + rect.z > static_cast<float>(tex->width) ||
            rect.y + rect.w > static_cast<float>(tex->height))
            return "rect lies outside its " + std::to_string(tex->width) + " x " +
                   std::to_string(tex->height) + " texture '" + tex->id() + "'";
    }
    return {};
}

}  // namespace ff
