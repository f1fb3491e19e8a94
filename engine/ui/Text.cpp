#include "engine/ui/Text.h"

namespace ff {

FF_REGISTER(Text) {
    t.Field("text", &Text::text).Field("fontSize", &Text::fontSize).Field("alignment", &Text::alignment);
}

}  // namespace ff
