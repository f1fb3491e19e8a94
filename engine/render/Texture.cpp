#include "engine/render/Texture.h"

namespace ff {

FF_REGISTER(Texture) {
    t.Field("width", &Texture::width).Field("height", &Texture::height);
}

std::string Texture::Prepare() {
    if (width <= 0 || height <= 0) return "a texture needs a positive width and height";
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFFFFFFFFu);
    return {};
}

}  // namespace ff
