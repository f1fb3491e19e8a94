#include "engine/render/Sprite.h"

namespace ff {

FF_REGISTER(Sprite) {
    t.Field("texture", &Sprite::texture).Field("size", &Sprite::size);
}

}  // namespace ff
