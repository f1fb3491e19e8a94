#include "engine/ui/RawImage.h"

namespace ff {

FF_REGISTER(RawImage) {
    t.Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect);
}

}  // namespace ff
