/*
 * Registers the texture and the uv rectangle as reflected fields.
 */
#include "engine/ui/RawImage.h"

namespace ff {

FF_REGISTER(RawImage) {
    t.FF_FIELD(texture).FF_FIELD(uvRect);
}

}  // namespace ff
